// The consent record as saved under "GDPRConfirm". The services package's consent store keeps a record
// with the same key and members, so both sides read and write this one text. Plain data.
#pragma once

#include "engine/store/JsonRecord.h"

struct GDPRConfirm {
  bool firstShow = true;  // the consent dialog has not been shown yet
  bool agree = true;
  JSON_RECORD(GDPRConfirm, firstShow, agree)
};

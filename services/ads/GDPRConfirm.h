// The consent record, shared with the game side under the key "GDPRConfirm": whether the consent dialog
// is still to be shown and whether the user agrees to personalised ads. Plain record; both sides write
// the same two members in the same order.
#pragma once

#include "engine/store/JsonRecord.h"

namespace VantorSDK {

struct GDPRConfirm {
  bool firstShow = true;
  bool agree = true;
  JSON_RECORD(GDPRConfirm, firstShow, agree)
};

}  // namespace VantorSDK

// The rating state, saved under "RateCtrlSaveDate": how often the rate prompt was considered while the
// app was not rated, and whether the player has rated (or dismissed the services rate dialog). Plain
// record owned by RateController.
#pragma once

#include <cstdint>

#include "engine/store/JsonRecord.h"

namespace VantorSDK {

struct RateCtrlSaveDate {
  int32_t askedRateTime = 0;
  bool isRated = false;
  JSON_RECORD(RateCtrlSaveDate, askedRateTime, isRated)
};

}  // namespace VantorSDK

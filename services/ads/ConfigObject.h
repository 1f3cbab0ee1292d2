// The record of the services package's build-time config resource ("VantorSDKConfig/config", JSON):
// where banners sit and the ad orientation. Read once by Config::Init. Plain record.
#pragma once

#include <cstdint>

#include "engine/store/JsonRecord.h"

namespace VantorSDK {

struct ConfigObject {
  int32_t BannerPosition = 0;
  int32_t AdOrientation = 0;
  JSON_RECORD(ConfigObject, BannerPosition, AdOrientation)
};

}  // namespace VantorSDK

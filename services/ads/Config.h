// The services package's build-time settings: its version, where banners sit (1: top, else bottom) and
// the ad orientation, from the packaged resource "VantorSDKConfig/config". Class-wide; Init runs once at
// ad start-up. Main thread.
#pragma once

#include <cstdint>

#include "services/ads/ConfigObject.h"

namespace VantorSDK {

class Config {
 public:
  static constexpr const char* VERSION = "1.3.0";
  static constexpr const char* kResourcePath = "VantorSDKConfig/config";

  // Logs the version, reads the resource, logs its two numbers and takes them. A missing or unreadable
  // resource is an error line and leaves the settings as they were.
  static void Init();
  static void UpdateConfig(const ConfigObject& configObject);
  // Banners go to the top of the screen only for BannerPosition 1.
  static bool BannerAtTop() { return BANNER_POSITION == 1; }

  static inline int32_t BANNER_POSITION = 0;
  static inline int32_t AD_ORIENTATION = 0;
};

}  // namespace VantorSDK

// A source of remote parameters by key. The base answers nothing; the provider in use asks the engine's
// remote-settings service and falls back to the rows of the CDN file (`configs`, shared by every
// provider once loaded). Main thread.
#pragma once

#include <string>
#include <vector>

#include "services/ads/RemoteConfigObject.h"

namespace VantorSDK {

class RemoteConfigProvider {
 public:
  virtual ~RemoteConfigProvider() = default;

  virtual void Init() {}
  virtual std::string GetValue(const std::string& key) { return ""; }

  // The value of the first CDN row whose key equals the key exactly; empty when none.
  static std::string GetValueFromCache(const std::string& key) {
    for (const auto& row : configs) {
      if (row.key == key) return row.value;
    }
    return "";
  }

  bool ready = false;
  static inline bool isFromCDN = false;
  static inline std::vector<RemoteConfigObject> configs;
};

}  // namespace VantorSDK

// The remote configuration provider in use: answers from the engine's remote-settings service, and when
// that keeps answering nothing for "ad_provider", opens five retry windows of 3 s and then falls back to
// the CDN file, from which every value comes for the rest of the run. A new one is made by every ad
// configuration read; the retry counters are class-wide so they carry over. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "services/ads/RemoteConfigProvider.h"

namespace VantorSDK {

class OrvexRemoteConfig : public RemoteConfigProvider {
 public:
  OrvexRemoteConfig() = default;
  ~OrvexRemoteConfig() override;
  OrvexRemoteConfig(const OrvexRemoteConfig&) = delete;
  OrvexRemoteConfig& operator=(const OrvexRemoteConfig&) = delete;

  // Listens for the service's "new values arrived" (only logged), then ready.
  void Init() override;
  std::string GetValue(const std::string& key) override;
  // One retry step for an answer to "ad_provider".
  void Check(const std::string& value);

  // Tests: the retry windows of this run are forgotten.
  static void ResetClassState();

  float retryDelay = 3;
  int32_t maxRetryTimes = 5;
  bool isAvailable = false;
  static inline int32_t retryTimes = 0;
  static inline float retryStartTime = 0;

 private:
  int listenerId_ = -1;
};

}  // namespace VantorSDK

#include "services/ads/OrvexRemoteConfig.h"

#include "engine/remote/RemoteSettings.h"
#include "engine/time/Clock.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

namespace {
constexpr float kClockSlack = 1e-4f;
}  // namespace

OrvexRemoteConfig::~OrvexRemoteConfig() {
  // A provider is made ten times a second while the configuration is read: each takes its listener along.
  if (listenerId_ >= 0) engine::RemoteSettings::Shared().RemoveUpdatedListener(listenerId_);
}

void OrvexRemoteConfig::Init() {
  if (listenerId_ < 0) {
    listenerId_ = engine::RemoteSettings::Shared().AddUpdatedListener(
        [] { VantorUtils::Log("OrvexRemoteConfig UpdatedEventHandler"); });
  }
  ready = true;
}

std::string OrvexRemoteConfig::GetValue(const std::string& key) {
  std::string value;
  if (ready) {
    value = engine::RemoteSettings::Shared().GetValue(key);
    if (isFromCDN) {
      value = GetValueFromCache(key);
    } else if (!isAvailable && key == "ad_provider") {
      Check(value);
    }
  }
  VantorUtils::Log("OrvexRemoteConfig GetValue key: " + key + ", value: " + value +
                   ", ready: " + (ready ? "True" : "False"));
  return value;
}

void OrvexRemoteConfig::Check(const std::string& value) {
  if (isAvailable) return;
  if (!value.empty()) {
    isAvailable = true;
    return;
  }
  if (retryTimes >= maxRetryTimes) {
    FetchFromCDN();
    return;
  }
  const float now = static_cast<float>(engine::Clock::Current().time());
  if (retryStartTime != 0) {
    // A hair of slack, so float rounding of the clock never stretches a window by a whole frame.
    if (now - retryStartTime + kClockSlack >= retryDelay) retryStartTime = 0;
    return;
  }
  ++retryTimes;
  retryStartTime = now;
}

void OrvexRemoteConfig::ResetClassState() {
  retryTimes = 0;
  retryStartTime = 0;
}

}  // namespace VantorSDK

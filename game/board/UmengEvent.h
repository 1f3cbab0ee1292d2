// The one sink of the app's analytics events, named after the outside analytics service: each event
// becomes one diagnostic line and nothing leaves the device through it. A single-instance manager,
// started by the ad bootstrap; the services package reaches it through the app's connector. Main thread.
#pragma once

#include <string_view>

#include "engine/scene/Singleton.h"

class UmengEvent : public engine::Singleton<UmengEvent> {
  ENGINE_COMPONENT(UmengEvent, "UmengEvent")

 public:
  // Starts the sink; writes nothing.
  void Init() {}
  void UmengStartLevel(std::string_view umengid);
  void UmengFinishLevel(std::string_view umengid);
  void UmengFailLevel(std::string_view umengid);
  void UmengOnEvent(std::string_view key, std::string_view value);
  void UmengOnEvent(std::string_view key);
};

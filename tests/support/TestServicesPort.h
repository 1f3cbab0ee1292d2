// A ServicesPort for tests, installed while it lives: each call runs the test's function when one is set,
// else the "ads off" answer of the base port.
#pragma once

#include <functional>
#include <string>

#include "game/port/ServicesPort.h"

namespace testing_support {

class TestServicesPort : public ServicesPort {
 public:
  struct Calls {
    std::function<bool()> canWatchVideo;
    std::function<void(std::function<void()>)> ShowRewardedVideo;
    std::function<void()> SetMute;
    std::function<bool()> IsShowRate;
    std::function<void(int)> Rate;
    std::function<void(bool)> SetIsRated;
  };
  Calls calls;

  TestServicesPort() { Install(this); }
  ~TestServicesPort() override {
    if (&Get() == this) Install(nullptr);
  }
  TestServicesPort(const TestServicesPort&) = delete;
  TestServicesPort& operator=(const TestServicesPort&) = delete;

  bool canWatchVideo() override {
    return calls.canWatchVideo ? calls.canWatchVideo() : ServicesPort::canWatchVideo();
  }
  void ShowRewardedVideo(std::function<void()> watched) override {
    calls.ShowRewardedVideo ? calls.ShowRewardedVideo(std::move(watched))
                            : ServicesPort::ShowRewardedVideo(std::move(watched));
  }
  void SetMute() override {
    if (calls.SetMute) calls.SetMute();
  }
  bool IsShowRate() override { return calls.IsShowRate ? calls.IsShowRate() : ServicesPort::IsShowRate(); }
  void Rate(int stars) override { calls.Rate ? calls.Rate(stars) : ServicesPort::Rate(stars); }
  void SetIsRated(bool rated) override {
    if (calls.SetIsRated) calls.SetIsRated(rated);
  }
};

}  // namespace testing_support

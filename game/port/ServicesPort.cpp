#include "game/port/ServicesPort.h"

#include "engine/log/Log.h"

namespace {
ServicesPort*& Installed() {
  static ServicesPort* port = nullptr;
  return port;
}
}  // namespace

void ServicesPort::ShowRewardedVideo(std::function<void()>) {
  engine::Log::Info("GameAds: ads are off, no rewarded video");
}

void ServicesPort::ShowQuit() {
  engine::Log::Info("ShowQuit: no quit dialog, the app stays");
}

void ServicesPort::Rate(int stars) {
  engine::Log::Info("RateController Rate star = " + std::to_string(stars));
}

ServicesPort& ServicesPort::Get() {
  static ServicesPort adsOff;
  ServicesPort* port = Installed();
  return port ? *port : adsOff;
}

void ServicesPort::Install(ServicesPort* port) {
  Installed() = port;
}

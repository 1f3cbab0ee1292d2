/*
 * Writes each analytics call as one info line, built from the caller's id, key or value without
 * checking it.
 */
#include "game/board/UmengEvent.h"

#include <string>

#include "engine/log/Log.h"

void UmengEvent::UmengStartLevel(std::string_view umengid) {
  // The view is copied into a string first because a string literal and a string_view cannot be
  // joined with +.
  engine::Log::Info("UmengStartLevel umengid: " + std::string(umengid));
}

void UmengEvent::UmengFinishLevel(std::string_view umengid) {
  engine::Log::Info("UmengFinishLevel umengid: " + std::string(umengid));
}

void UmengEvent::UmengFailLevel(std::string_view umengid) {
  engine::Log::Info("UmengFailLevel umengid: " + std::string(umengid));
}

void UmengEvent::UmengOnEvent(std::string_view key, std::string_view value) {
  engine::Log::Info("============umeng onevent: " + std::string(key) + ":" + std::string(value) +
                    "=============");
}

void UmengEvent::UmengOnEvent(std::string_view key) {
  engine::Log::Info("============umeng onevent: " + std::string(key) + "=============");
}

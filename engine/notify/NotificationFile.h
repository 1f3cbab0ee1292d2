// The small file in which LocalNotifications keeps what is pending and what is on screen, so both
// survive a restart: "notifications.json" in the data directory, compact JSON, written atomically.
// Read by the service and by `mahjong-tool notifications`. Main thread (one writer per file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/notify/ScheduledNotification.h"

namespace engine {

struct NotificationFileContent {
  std::vector<ScheduledNotification> pending;  // in the order they were scheduled
  std::map<int, uint32_t> displayed;           // caller's id -> the bus's id of the shown notification

  bool operator==(const NotificationFileContent&) const = default;
};

class NotificationFile {
 public:
  static constexpr const char* kFileName = "notifications.json";
  static constexpr int kVersion = 1;

  static std::filesystem::path PathIn(const std::filesystem::path& dataDir) { return dataDir / kFileName; }

  enum class ReadResult { Missing, Read, Unreadable };
  // Missing (no file) and Unreadable (the reason in `error`) leave `out` empty. Never throws.
  static ReadResult Read(const std::filesystem::path& path, NotificationFileContent& out, std::string& error);
  // Atomic (engine/platform/Files); makes the directory when needed. False (logged) on failure.
  static bool Write(const std::filesystem::path& path, const NotificationFileContent& content);

  // The text of the file, and back. Parse is strict about the members it reads and their types, ignores
  // unknown members, and leaves `out` untouched on failure.
  static std::string Format(const NotificationFileContent& content);
  static bool Parse(const std::string& text, NotificationFileContent& out, std::string& error);
};

}  // namespace engine

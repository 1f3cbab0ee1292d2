// `mahjong-tool notifications`: lists the notifications the game has scheduled and not yet shown, from
// the data directory's notification file (--data-dir). Reads only; an unreadable file is left for the
// game to set aside.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/notify/NotificationFile.h"
#include "engine/platform/Paths.h"
#include "tools/ToolCommand.h"

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: mahjong-tool [--data-dir DIR] notifications\n"
    "\n"
    "Lists the pending notifications, one a line: id, due local time, title and body, separated by tabs,\n"
    "soonest first; \"no pending notifications\" when there are none. Exit 1 when the file cannot be read\n"
    "or the data directory does not exist (it is never made here).\n";

// The due moment in this machine's time zone, "YYYY-MM-DDTHH:MM:SS".
std::string LocalTime(int64_t utcSeconds) {
  std::time_t when = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  char buffer[64];
  if (!localtime_r(&when, &local) || std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local) == 0) {
    return "utc+" + std::to_string(utcSeconds) + "s";
  }
  return buffer;
}

int RunNotifications(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintText(kUsage);
      return 0;
    }
    std::fprintf(stderr, "mahjong-tool notifications: unexpected argument '%s'\n\n%s", arg.c_str(), kUsage);
    return 2;
  }
  const auto path = engine::NotificationFile::PathIn(engine::Paths::DataDir());
  engine::NotificationFileContent content;
  std::string error;
  if (engine::NotificationFile::Read(path, content, error) ==
      engine::NotificationFile::ReadResult::Unreadable) {
    std::fprintf(stderr, "mahjong-tool notifications: %s is unreadable: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  if (content.pending.empty()) {
    PrintText("no pending notifications\n");
    return 0;
  }
  std::stable_sort(content.pending.begin(), content.pending.end(),
                   [](const auto& a, const auto& b) { return a.dueUtcSeconds < b.dueUtcSeconds; });
  for (const auto& n : content.pending) {
    PrintText(std::to_string(n.id) + "\t" + LocalTime(n.dueUtcSeconds) + "\t" + EscapeForLine(n.title) +
              "\t" + EscapeForLine(n.body) + "\n");
  }
  return 0;
}

const ToolCommand::Registrar kRegistrar("notifications", "list the pending notifications", RunNotifications,
                                        [](const std::vector<std::string>&) { return true; });

}  // namespace
}  // namespace tools

// The engine's diagnostic log: levelled lines, a filter for what is written, and sinks that receive them.
// A test sink set with `SetCaptureSink` sees every line, including those the filter hides. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);
bool ParseLogLevel(std::string_view text, LogLevel& out);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Lines below `level` are not passed to the output sink (the capture sink still sees them).
  static void SetFilter(LogLevel level);
  // The filter in force: the held level while one is held, else the last one set.
  static LogLevel Filter();
  // A level asked for by whoever runs the program (`--log-level`): it applies over every SetFilter
  // until released, so the game's own quieting does not hide what a maintainer asked to see. The
  // filters set meanwhile are remembered and the last one applies again on release.
  static void HoldFilter(LogLevel level);
  static void ReleaseFilter();

  // The output sink (stderr by default); an empty function silences output.
  static void SetOutputSink(Sink sink);
  // A sink that sees every line regardless of the filter; used by tests. Empty function removes it.
  static void SetCaptureSink(Sink sink);
};

}  // namespace engine

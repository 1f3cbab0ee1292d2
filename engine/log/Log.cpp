/*
 * Passes each line first to the capture sink and then, if its level reaches the filter in force,
 * to the output sink. One shared state holds both sinks and the two levels.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <optional>

namespace engine {
namespace {

struct LogState {
  LogLevel filter = LogLevel::Info;
  // Kept apart from `filter`, so that SetFilter calls made during a hold survive it.
  std::optional<LogLevel> held;
  Log::Sink output = [](const LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(line.level), line.text.c_str());
  };
  Log::Sink capture;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enum.
  return "?";
}

// Matches the lower-case names exactly; on failure `out` is left untouched.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (text == LogLevelName(level)) {
      out = level;
      return true;
    }
  }
  return false;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  LogLine line{level, std::string(text)};
  if (state.capture) state.capture(line);
  // With Error set but Debug held, an Info line is written; after release it is hidden.
  if (level >= state.held.value_or(state.filter) && state.output) state.output(line);
}

void Log::SetFilter(LogLevel level) {
  State().filter = level;
}
LogLevel Log::Filter() {
  return State().held.value_or(State().filter);
}
void Log::HoldFilter(LogLevel level) {
  State().held = level;
}
void Log::ReleaseFilter() {
  State().held.reset();
}
void Log::SetOutputSink(Sink sink) {
  State().output = std::move(sink);
}
void Log::SetCaptureSink(Sink sink) {
  State().capture = std::move(sink);
}

}  // namespace engine

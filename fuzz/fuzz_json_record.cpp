// Fuzzes reading saved records: any text must either fail cleanly or give a record whose text reads back
// to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/store/JsonRecord.h"

namespace {

enum class State { Locked = 0, Open = 1, Finished = 2 };

struct Level {
  int id = 0;
  State state = State::Locked;
  bool perfect = false;
  float time = 0;
  JSON_RECORD(Level, id, state, perfect, time)
};

struct Mode {
  int modeId = 1;
  std::string name = "mode";
  std::int64_t total = 0;
  std::uint8_t small = 0;
  double ratio = 0.5;
  std::vector<Level> levels;
  std::vector<std::vector<Level>> quests;
  std::vector<std::vector<int>> grid;
  std::optional<std::string> note;
  std::unique_ptr<Level> best;
  Level last;
  JSON_RECORD(Mode, modeId, name, total, small, ratio, levels, quests, grid, note, best, last)
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Mode mode;
  std::string error;
  if (!engine::FromJsonText(text, mode, &error)) {
    if (error.empty()) std::abort();  // a failure always says why
    return 0;
  }
  std::string written = engine::ToJsonText(mode);
  Mode again;
  if (!engine::FromJsonText(written, again, &error)) std::abort();
  if (engine::ToJsonText(again) != written) std::abort();
  return 0;
}

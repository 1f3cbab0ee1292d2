/*
 * Collects repairs first and reports them later: a Check overwrites a bad value in place and adds
 * a line to notes_, and Report copies the stored record and logs those lines. Report has to run
 * before the repaired record is saved, because the copy is made from what the store holds at that
 * moment.
 */
#include "game/progress/RangeRepair.h"

#include "engine/log/Log.h"
#include "engine/store/RecordStore.h"

void RangeRepair::Check(const std::string& field, int& value, int lo, int hi, int fallback) {
  // Both bounds are inclusive: with 0..5, 0 and 5 pass and 6 is replaced. The fallback itself is
  // not range-checked.
  if (value >= lo && value <= hi) return;
  notes_.push_back("field '" + field + "' held " + std::to_string(value) + ", outside " + std::to_string(lo) +
                   ".." + std::to_string(hi) + "; repaired to " + std::to_string(fallback));
  value = fallback;
}

void RangeRepair::Check(const std::string& field, Define::LevelState& state, Define::LevelState fallback) {
  int number = static_cast<int>(state);
  // Goes through an int to share the range test and the note; this relies on isLock and isFinish
  // being the lowest and highest states.
  Check(field, number, static_cast<int>(Define::LevelState::isLock),
        static_cast<int>(Define::LevelState::isFinish), static_cast<int>(fallback));
  state = static_cast<Define::LevelState>(number);
}

bool RangeRepair::Report(const std::string& key) const {
  if (notes_.empty()) return false;
  const std::string backup = engine::RecordStore::KeepCopy(key);
  for (const auto& note : notes_) {
    engine::Log::Warning("record '" + key + "' " + note + " (stored text kept as '" + backup + "')");
  }
  return true;
}

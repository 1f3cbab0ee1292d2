// Puts the out-of-range numbers of a record just loaded back to their defaults and notes each one, so the
// owner can report them and keep the stored text before it saves the repaired record. Made on the stack
// by an owner's Awake. Main thread.
#pragma once

#include <string>
#include <vector>

#include "game/progress/Define.h"

class RangeRepair {
 public:
  // Room above any real count, and far enough below the type's limit that later additions cannot overflow.
  static constexpr int kCountMax = 1'000'000'000;

  // Sets `value` to `fallback` when it lies outside lo..hi, and notes the field.
  void Check(const std::string& field, int& value, int lo, int hi, int fallback);
  // A level state outside the three stored states becomes `fallback`.
  void Check(const std::string& field, Define::LevelState& state, Define::LevelState fallback);

  bool Empty() const { return notes_.empty(); }
  // When anything was repaired: keeps the stored text of `key` under its backup key, logs one line per
  // field with the key, and returns true; the caller then saves the repaired record.
  bool Report(const std::string& key) const;

 private:
  std::vector<std::string> notes_;
};

// What the sound managers share: where the packaged sound files live, whether effects are switched on,
// and the editor path's one-shot play on the first idle source of a list. Main thread.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

class EffectPlayback {
 public:
  // A file below the packaged streaming assets, e.g. "Sound/match.mp3".
  static std::filesystem::path StreamingAsset(std::string_view relative);
  // The sound switch of the settings (off while the settings store is gone at quit).
  static bool SoundOn();
  static bool MusicOn();
  // Loads the file and plays it once at volume 1 on the first source of `sources` that is not playing,
  // adding a source when all are busy. False (with a log line) when the file cannot be loaded.
  static bool PlayOnIdleSource(std::vector<int>& sources, const std::filesystem::path& file);
};

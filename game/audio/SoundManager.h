// Plays the sixteen effects by key (file name without extension). On the phone path every file is
// loaded once into a low-latency player when the main scene starts and only replayed afterwards; on the
// editor path each play loads the file and uses the first idle source. A single-instance manager.
// Main thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Singleton.h"

class SoundManager : public engine::Singleton<SoundManager> {
  ENGINE_COMPONENT(SoundManager, "SoundManager")

 public:
  // The effect files below "Sound/", in order.
  static const std::vector<std::string>& EffectFiles();
  static std::string KeyOf(const std::string& file);

  std::vector<std::string> audioFileList;
  std::map<std::string, int> cachedAudios;                // key -> preloaded clip (phone path)
  std::map<std::string, std::string> cachedAudiosEditor;  // key -> "Sound/" + file (editor path)
  std::vector<int> sourceList;                            // one-shot sources (editor path)
  int audioSource = -1;

  void Awake() override;
  void Start() override;

  void PlaySound(const std::string& audioFileName);
  bool prepared() const { return prepared_; }

 private:
  // The start-of-scene preparation; a play that comes before Start prepares first.
  void Prepare();
  bool prepared_ = false;
  bool android_ = true;
};

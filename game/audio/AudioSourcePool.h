// Plays effects given by their path below the streaming assets (the buttons' sounds). On the phone path
// a path gets its low-latency player on first use and reuses it; on the editor path each play loads the
// file onto the first idle source. A single-instance manager. Main thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Singleton.h"

class AudioSourcePool : public engine::Singleton<AudioSourcePool> {
  ENGINE_COMPONENT(AudioSourcePool, "AudioSourcePool")

 public:
  std::vector<int> mAudioSourceList;
  bool audioManager = false;                // the low-latency player exists (phone path)
  std::map<std::string, int> cachedAudios;  // file path -> clip (phone path)

  void Awake() override;
  void PlaySound(const std::string& filePath);
};

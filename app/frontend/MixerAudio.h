// The SDL_mixer audio backend: clips are Mix_Chunks, low-latency plays take any free effect channel,
// each audio source owns one reserved channel, and music is one Mix_Music stream. Master mute silences
// channels and music without stopping them. Made by the App when the audio device opens; the engine
// falls back to SilentAudio otherwise. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace frontend {

class MixerAudio : public engine::AudioBackend {
 public:
  static constexpr int kEffectChannels = 16;

  // Opens the audio device (SDL's audio subsystem must be initialised); null with the reason.
  static std::unique_ptr<MixerAudio> Open(std::string& error);
  ~MixerAudio() override;

  int LoadClip(const std::filesystem::path& file) override;
  void PlayClip(int clip, float volume) override;
  int CreateSource() override;
  bool IsSourcePlaying(int source) const override;
  void PlayOnSource(int source, int clip, float volume) override;
  bool PlayMusic(const std::filesystem::path& file, bool loop) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  std::filesystem::path CurrentMusic() const override { return musicFile_; }
  void SetMasterMute(bool mute) override;

  bool muted() const { return muted_; }
  size_t clipCount() const { return clips_.size(); }

 private:
  MixerAudio() = default;
  Mix_Chunk* Clip(int clip) const;

  std::vector<Mix_Chunk*> clips_;
  int sources_ = 0;  // channels 0..sources_-1 belong to sources
  Mix_Music* music_ = nullptr;
  std::filesystem::path musicFile_;
  bool muted_ = false;
};

}  // namespace frontend

// The SDL_mixer audio backend: clips are Mix_Chunks, low-latency plays take any free effect channel,
// each audio source owns one reserved channel. Music is decoded once, on a worker thread, into the
// device's format and played from memory by the mixer's music hook: an idle game with music then costs
// a copy per buffer instead of an Ogg decode. Master mute silences channels and music without stopping
// them. Made by the App when the audio device opens; the engine falls back to SilentAudio otherwise.
// Main thread only.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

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
  std::filesystem::path CurrentMusic() const override;
  void SetMasterMute(bool mute) override;

  // While held (the App holds it until the first screen is drawn) a track asked for waits to be decoded
  // until the hold ends, so that its decode does not take the processor from the start; it plays
  // silence until then, as it does while decoding.
  void HoldMusicDecoding(bool hold);

  bool muted() const { return muted_; }
  size_t clipCount() const { return clips_.size(); }

 private:
  struct Music;  // the decoded track, shared with the audio thread

  MixerAudio() = default;
  Mix_Chunk* Clip(int clip) const;
  static void MixMusic(void* music, unsigned char* stream, int len);

  std::vector<Mix_Chunk*> clips_;
  int sources_ = 0;  // channels 0..sources_-1 belong to sources
  std::unique_ptr<Music> music_;
  std::atomic<bool> muted_{false};
  bool holdDecoding_ = false;
};

}  // namespace frontend

// The SDL_mixer audio backend: clips are Mix_Chunks, low-latency plays take any free effect channel,
// each audio source owns one reserved channel. A clip is only checked when loaded (its headers) and is
// decoded on its first play, once, shared by every clip of the same file: effects never played hold no
// samples. Music is read into memory whole when it starts (compressed, as in its file) and the mixer
// decodes it from there as it plays. Master mute silences channels and music without stopping them.
// Made by the App when the audio device opens; the engine falls back to SilentAudio otherwise.
// Main thread only.
#pragma once

#include <atomic>
#include <filesystem>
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

  // While held (the App holds it until the first screen is drawn) a track asked for waits to start until
  // the hold ends, so that its decoding does not take the processor from the start; it counts as playing
  // (silence) until then.
  void HoldMusicDecoding(bool hold);

  bool muted() const { return muted_; }
  size_t clipCount() const { return clips_.size(); }
  // The decoded samples the effects hold, in bytes: only those played so far.
  size_t decodedClipBytes() const;

 private:
  struct Music;  // the playing track
  struct Sound {
    std::filesystem::path file;
    Mix_Chunk* chunk = nullptr;  // decoded on the first play
    bool failed = false;         // that decode failed (logged once); never tried again
  };

  MixerAudio() = default;
  // The clip's samples, decoded now if this is its first play; null for an unknown or undecodable clip.
  Mix_Chunk* Clip(int clip);
  // Gives the track in music_ to the mixer; false (and no track) when the mixer refuses it.
  bool StartMusic();

  std::vector<Sound> sounds_;  // one per file
  std::vector<size_t> clips_;  // clip id -> its file's entry in sounds_
  int sources_ = 0;            // channels 0..sources_-1 belong to sources
  std::unique_ptr<Music> music_;
  std::atomic<bool> muted_{false};
  bool holdDecoding_ = false;
};

}  // namespace frontend

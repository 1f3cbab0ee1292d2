// The engine's audio interface: preloaded low-latency effect players, plain audio sources that play one
// clip at a time, and one music stream. The desktop front-end installs an SDL_mixer backend; without it
// (tests, headless runs, no audio device) a silent backend records what would have played.
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // A clip from a file; -1 when the file is missing or not a sound (the backend logs why). A backend may
  // leave the decoding to the clip's first play.
  virtual int LoadClip(const std::filesystem::path& file) = 0;
  // Plays a loaded clip on the low-latency path (overlapping plays allowed).
  virtual void PlayClip(int clip, float volume) = 0;

  // Audio sources: each plays one clip at a time.
  virtual int CreateSource() = 0;
  virtual bool IsSourcePlaying(int source) const = 0;
  virtual void PlayOnSource(int source, int clip, float volume) = 0;

  // One music stream, looping.
  virtual bool PlayMusic(const std::filesystem::path& file, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  virtual std::filesystem::path CurrentMusic() const = 0;

  virtual void SetMasterMute(bool mute) = 0;
};

// Plays nothing and records every request; the default backend and the tests' recorder.
class SilentAudio : public AudioBackend {
 public:
  struct Event {
    std::string what;  // "clip", "source", "music", "stop-music"
    std::string file;
    int source = -1;
  };

  int LoadClip(const std::filesystem::path& file) override;
  void PlayClip(int clip, float volume) override;
  int CreateSource() override;
  bool IsSourcePlaying(int source) const override;
  void PlayOnSource(int source, int clip, float volume) override;
  bool PlayMusic(const std::filesystem::path& file, bool loop) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override { return musicPlaying_; }
  std::filesystem::path CurrentMusic() const override { return music_; }
  void SetMasterMute(bool mute) override { muted = mute; }

  std::vector<Event> events;
  std::vector<std::filesystem::path> loaded;  // clip id -> file
  std::vector<bool> sourceBusy;               // a source stays busy until ReleaseSources()
  bool muted = false;
  bool failLoads = false;  // simulate missing files
  void ReleaseSources() { sourceBusy.assign(sourceBusy.size(), false); }

 private:
  bool musicPlaying_ = false;
  std::filesystem::path music_;
};

class Audio {
 public:
  static AudioBackend& Get();
  // Installs a backend (null installs a fresh silent one).
  static void Set(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine

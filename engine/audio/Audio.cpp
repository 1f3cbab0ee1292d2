/*
 * Holds the one installed audio backend and implements the silent one, which hands out vector
 * indexes as clip and source ids and logs accepted plays as events.
 */
#include "engine/audio/Audio.h"

#include "engine/log/Log.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend>& Slot() {
  // Built on first use, so Get has a backend even if Set was never called.
  static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudio>();
  return backend;
}
}  // namespace

AudioBackend& Audio::Get() {
  return *Slot();
}
void Audio::Set(std::unique_ptr<AudioBackend> backend) {
  // The old backend is destroyed here: references from Get end, and its clip and source ids mean
  // nothing to the new one.
  Slot() = backend ? std::move(backend) : std::make_unique<SilentAudio>();
}

int SilentAudio::LoadClip(const std::filesystem::path& file) {
  if (failLoads) {
    Log::Error("audio: cannot load '" + file.string() + "'");
    return -1;
  }
  loaded.push_back(file);
  return static_cast<int>(loaded.size()) - 1;
}

void SilentAudio::PlayClip(int clip, float) {
  // Covers the -1 of a failed load, which leaves no event.
  if (clip < 0 || clip >= static_cast<int>(loaded.size())) return;
  events.push_back({"clip", loaded[clip].filename().string(), -1});
}

int SilentAudio::CreateSource() {
  sourceBusy.push_back(false);
  return static_cast<int>(sourceBusy.size()) - 1;
}

bool SilentAudio::IsSourcePlaying(int source) const {
  return source >= 0 && source < static_cast<int>(sourceBusy.size()) && sourceBusy[source];
}

void SilentAudio::PlayOnSource(int source, int clip, float) {
  if (source < 0 || source >= static_cast<int>(sourceBusy.size())) return;
  if (clip < 0 || clip >= static_cast<int>(loaded.size())) return;
  // A busy source is not refused; it simply takes the new clip.
  sourceBusy[source] = true;
  events.push_back({"source", loaded[clip].filename().string(), source});
}

bool SilentAudio::PlayMusic(const std::filesystem::path& file, bool) {
  music_ = file;
  musicPlaying_ = true;
  events.push_back({"music", file.filename().string(), -1});
  return true;
}

void SilentAudio::StopMusic() {
  // `music_` is kept, so CurrentMusic still names the last file.
  musicPlaying_ = false;
  events.push_back({"stop-music", music_.filename().string(), -1});
}

}  // namespace engine

/*
 * Plays sound effects, source sounds and one music stream through SDL_mixer's global state. A clip
 * is an index into clips_, which only grows, so an index stays valid until destruction. A source
 * id is also its mixer channel number: sources fill the low channels and effects use the ones
 * above.
 */
#include "app/frontend/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/log/Log.h"

namespace frontend {
namespace {
// Adding 0.5 before the cut rounds to nearest: 0.3 gives 38.4, then 38.9, then 38.
int ToMixVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string& error) {
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before Mix_Quit, which could replace the error text.
    error = Mix_GetError();
    Mix_Quit();
    return nullptr;
  }
  Mix_AllocateChannels(kEffectChannels);
  Mix_ReserveChannels(0);
  return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
  // Playback stops first, so that no channel still reads a chunk when it is freed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (Mix_Chunk* c : clips_) {
    if (c) Mix_FreeChunk(c);
  }
  Mix_CloseAudio();
  Mix_Quit();
}

Mix_Chunk* MixerAudio::Clip(int clip) const {
  return clip >= 0 && clip < static_cast<int>(clips_.size()) ? clips_[clip] : nullptr;
}

int MixerAudio::LoadClip(const std::filesystem::path& file) {
  // The file is opened and closed here: SDL_mixer 2.6 does not free it when the data is not a sound.
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) {
    engine::Log::Warning("audio: cannot load '" + file.string() + "': " + Mix_GetError());
    // Clip() answers null for -1, so playing a clip that failed to load does nothing.
    return -1;
  }
  clips_.push_back(chunk);
  return static_cast<int>(clips_.size()) - 1;
}

void MixerAudio::PlayClip(int clip, float volume) {
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  // Any channel that no source owns; when all are busy the oldest effect gives way.
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    int oldest = Mix_GroupOldest(-1);
    if (oldest >= sources_) {
      Mix_HaltChannel(oldest);
      channel = Mix_PlayChannel(-1, chunk, 0);
    }
  }
  // Volume belongs to the channel and outlives a sound, so it is set on each play.
  if (channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

int MixerAudio::CreateSource() {
  int id = sources_++;
  // A third source gets id 2, 19 channels and 3 reserved, which keeps 16 for effects.
  Mix_AllocateChannels(sources_ + kEffectChannels);
  Mix_ReserveChannels(sources_);
  return id;
}

bool MixerAudio::IsSourcePlaying(int source) const {
  // The range check matters: Mix_Playing(-1) would count all channels.
  return source >= 0 && source < sources_ && Mix_Playing(source) != 0;
}

void MixerAudio::PlayOnSource(int source, int clip, float volume) {
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk || source < 0 || source >= sources_) return;
  if (Mix_PlayChannel(source, chunk, 0) >= 0) Mix_Volume(source, ToMixVolume(volume));
}

bool MixerAudio::PlayMusic(const std::filesystem::path& file, bool loop) {
  // Asking again for the track that is playing does not restart it.
  if (music_ && file == musicFile_ && Mix_PlayingMusic()) return true;
  StopMusic();
  music_ = Mix_LoadMUS(file.c_str());
  if (!music_) {
    engine::Log::Warning("audio: cannot load music '" + file.string() + "': " + Mix_GetError());
    return false;
  }
  musicFile_ = file;
  // Music started while muted must begin silent.
  Mix_VolumeMusic(muted_ ? 0 : MIX_MAX_VOLUME);
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    engine::Log::Warning(std::string("audio: cannot play music: ") + Mix_GetError());
    return false;
  }
  return true;
}

void MixerAudio::StopMusic() {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicFile_.clear();
}

bool MixerAudio::IsMusicPlaying() const {
  return music_ && Mix_PlayingMusic() != 0;
}

void MixerAudio::SetMasterMute(bool mute) {
  muted_ = mute;
  Mix_MasterVolume(mute ? 0 : MIX_MAX_VOLUME);
  // Mix_MasterVolume does not affect music.
  Mix_VolumeMusic(mute ? 0 : MIX_MAX_VOLUME);
}

}  // namespace frontend

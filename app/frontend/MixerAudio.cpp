#include "app/frontend/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/log/Log.h"

namespace frontend {
namespace {
int ToMixVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Opens the file as music, which reads only its headers: whether the mixer can play it, without
// decoding it.
bool IsPlayable(const std::filesystem::path& file) {
  Mix_Music* probe = Mix_LoadMUS(file.c_str());
  if (!probe) return false;
  Mix_FreeMusic(probe);
  return true;
}

}  // namespace

struct MixerAudio::Music {
  std::filesystem::path file;
  bool loop = true;
  std::string bytes;  // the whole file, which the stream reads
  Mix_Music* stream = nullptr;
  bool started = false;  // given to the mixer (not while the start is held)

  ~Music() {
    if (stream) Mix_FreeMusic(stream);
  }
};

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
  Mix_HaltChannel(-1);
  StopMusic();
  for (Sound& sound : sounds_) {
    if (sound.chunk) Mix_FreeChunk(sound.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
}

Mix_Chunk* MixerAudio::Clip(int clip) {
  if (clip < 0 || clip >= static_cast<int>(clips_.size())) return nullptr;
  Sound& sound = sounds_[clips_[clip]];
  if (sound.chunk || sound.failed) return sound.chunk;
  // The file is opened and closed here: SDL_mixer 2.6 does not free it when the data is not a sound.
  SDL_RWops* rw = SDL_RWFromFile(sound.file.c_str(), "rb");
  sound.chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!sound.chunk) {
    sound.failed = true;
    engine::Log::Warning("audio: cannot decode '" + sound.file.string() + "': " + Mix_GetError());
  }
  return sound.chunk;
}

int MixerAudio::LoadClip(const std::filesystem::path& file) {
  auto known = std::find_if(sounds_.begin(), sounds_.end(), [&](const Sound& s) { return s.file == file; });
  if (known == sounds_.end() || known->failed) {
    if (!IsPlayable(file)) {
      engine::Log::Warning("audio: cannot load '" + file.string() + "': " + Mix_GetError());
      return -1;
    }
    if (known == sounds_.end()) {
      known = sounds_.insert(sounds_.end(), Sound{file});
    } else {
      known->failed = false;  // readable again: its next play decodes it afresh
    }
  }
  clips_.push_back(static_cast<size_t>(known - sounds_.begin()));
  return static_cast<int>(clips_.size()) - 1;
}

size_t MixerAudio::decodedClipBytes() const {
  size_t bytes = 0;
  for (const Sound& sound : sounds_) {
    if (sound.chunk) bytes += sound.chunk->alen;
  }
  return bytes;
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
  if (source < 0 || source >= sources_) return;
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  if (Mix_PlayChannel(source, chunk, 0) >= 0) Mix_Volume(source, ToMixVolume(volume));
}

bool MixerAudio::PlayMusic(const std::filesystem::path& file, bool loop) {
  if (music_ && file == music_->file && IsMusicPlaying()) return true;
  StopMusic();
  // Read whole before it plays, so that the file changing underneath (an update writing the assets) does
  // not reach the speaker. The mixer then decodes from memory as it plays: no thread, no decoded track.
  auto music = std::make_unique<Music>();
  music->file = file;
  music->loop = loop;
  if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
      music->bytes.resize(static_cast<size_t>(size));
      if (SDL_RWread(rw, music->bytes.data(), 1, music->bytes.size()) != music->bytes.size())
        music->bytes.clear();
    }
    SDL_RWclose(rw);
    if (music->bytes.empty()) SDL_SetError("cannot read '%s'", file.c_str());
  }
  if (!music->bytes.empty())
    music->stream =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(music->bytes.data(), static_cast<int>(music->bytes.size())), 1);
  if (!music->stream) {
    engine::Log::Warning("audio: cannot load music '" + file.string() + "': " + Mix_GetError());
    return false;
  }
  music_ = std::move(music);
  if (!holdDecoding_) return StartMusic();
  return true;
}

bool MixerAudio::StartMusic() {
  music_->started = true;
  if (Mix_PlayMusic(music_->stream, music_->loop ? -1 : 1) == 0) return true;
  engine::Log::Warning("audio: cannot play music '" + music_->file.string() + "': " + Mix_GetError());
  music_.reset();
  return false;
}

void MixerAudio::HoldMusicDecoding(bool hold) {
  holdDecoding_ = hold;
  if (!hold && music_ && !music_->started) StartMusic();
}

void MixerAudio::StopMusic() {
  // Halting takes the mixer's lock: once it returns the audio thread no longer reads the track.
  if (music_ && music_->started) Mix_HaltMusic();
  music_.reset();
}

bool MixerAudio::IsMusicPlaying() const {
  return music_ && (!music_->started || Mix_PlayingMusic() != 0);
}

std::filesystem::path MixerAudio::CurrentMusic() const {
  return music_ ? music_->file : std::filesystem::path();
}

void MixerAudio::SetMasterMute(bool mute) {
  muted_.store(mute);
  Mix_MasterVolume(mute ? 0 : MIX_MAX_VOLUME);
  Mix_VolumeMusic(mute ? 0 : MIX_MAX_VOLUME);
}

}  // namespace frontend

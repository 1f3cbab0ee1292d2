#include "app/frontend/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/log/Log.h"

namespace frontend {
namespace {
int ToMixVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

struct MixerAudio::Music {
  std::filesystem::path file;
  bool loop = true;
  const std::atomic<bool>* muted = nullptr;
  std::atomic<Mix_Chunk*> pcm{nullptr};  // set once by the decoder
  std::atomic<bool> failed{false};       // the decoder could not read the track
  std::atomic<bool> finished{false};     // a track played once has reached its end
  size_t position = 0;                   // bytes into pcm; audio thread only
  std::thread decoder;
  std::function<void()> pending;  // the decode, while decoding is held

  ~Music() {
    if (decoder.joinable()) decoder.join();
    if (Mix_Chunk* c = pcm.load()) Mix_FreeChunk(c);
  }
};

// Runs on the audio thread under the mixer's lock, into a buffer already cleared to silence. Until the
// decoder is done (a few tens of milliseconds) it leaves the silence.
void MixerAudio::MixMusic(void* data, unsigned char* stream, int len) {
  auto* music = static_cast<Music*>(data);
  const Mix_Chunk* pcm = music->pcm.load(std::memory_order_acquire);
  if (!pcm || pcm->alen == 0 || music->finished.load(std::memory_order_relaxed)) return;
  const bool muted = music->muted->load(std::memory_order_relaxed);
  size_t done = 0;
  while (done < static_cast<size_t>(len)) {
    const size_t n = std::min<size_t>(len - done, pcm->alen - music->position);
    if (!muted) std::memcpy(stream + done, pcm->abuf + music->position, n);
    done += n;
    music->position += n;
    if (music->position == pcm->alen) {
      music->position = 0;
      if (!music->loop) {
        music->finished.store(true, std::memory_order_relaxed);
        break;
      }
    }
  }
}

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string& error) {
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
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
  if (channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

int MixerAudio::CreateSource() {
  int id = sources_++;
  Mix_AllocateChannels(sources_ + kEffectChannels);
  Mix_ReserveChannels(sources_);
  return id;
}

bool MixerAudio::IsSourcePlaying(int source) const {
  return source >= 0 && source < sources_ && Mix_Playing(source) != 0;
}

void MixerAudio::PlayOnSource(int source, int clip, float volume) {
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk || source < 0 || source >= sources_) return;
  if (Mix_PlayChannel(source, chunk, 0) >= 0) Mix_Volume(source, ToMixVolume(volume));
}

bool MixerAudio::PlayMusic(const std::filesystem::path& file, bool loop) {
  if (music_ && file == music_->file && IsMusicPlaying()) return true;
  StopMusic();
  // Opening the stream checks the file is music the mixer reads (it parses only the headers), so a bad
  // file is refused here; the whole decode runs on the worker.
  Mix_Music* probe = Mix_LoadMUS(file.c_str());
  if (!probe) {
    engine::Log::Warning("audio: cannot load music '" + file.string() + "': " + Mix_GetError());
    return false;
  }
  Mix_FreeMusic(probe);
  auto music = std::make_unique<Music>();
  music->file = file;
  music->loop = loop;
  music->muted = &muted_;
  Music* m = music.get();
  auto decode = [m] {
    SDL_RWops* rw = SDL_RWFromFile(m->file.c_str(), "rb");
    Mix_Chunk* pcm = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (pcm) {
      m->pcm.store(pcm, std::memory_order_release);
    } else {
      m->failed.store(true);
    }
  };
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the track is decoded here, once, before it is hooked.
  decode();
  if (m->failed) engine::Log::Warning("audio: cannot decode music '" + m->file.string() + "'");
#else
  if (holdDecoding_)
    m->pending = decode;
  else
    m->decoder = std::thread(decode);
#endif
  music_ = std::move(music);
  Mix_HookMusic(&MixerAudio::MixMusic, music_.get());
  return true;
}

void MixerAudio::HoldMusicDecoding(bool hold) {
  holdDecoding_ = hold;
  if (hold || !music_ || !music_->pending) return;
  music_->decoder = std::thread(std::move(music_->pending));
  music_->pending = nullptr;
}

void MixerAudio::StopMusic() {
  // Unhooking takes the mixer's lock: once it returns the audio thread no longer reads the track.
  Mix_HookMusic(nullptr, nullptr);
  if (music_ && music_->decoder.joinable()) {
    music_->decoder.join();
    if (music_->failed) engine::Log::Warning("audio: cannot decode music '" + music_->file.string() + "'");
  }
  music_.reset();
}

bool MixerAudio::IsMusicPlaying() const {
  return music_ && !music_->failed && !music_->finished;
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

#include "game/audio/Speaker.h"

#include "engine/audio/Audio.h"
#include "engine/scene/FieldBinder.h"
#include "game/audio/EffectPlayback.h"
#include "game/audio/SoundManager.h"
#include "game/port/ServicesPort.h"

void Speaker::Bind(engine::FieldBinder& binder) {
  binder.Value("mMusic", mMusic.clip);
  binder.Value("mMusicPlay", mMusicPlay);
}

void Speaker::Awake() {
  // Must precede SetGameMusic, which starts nothing while the source is disabled.
  mMusic.enabled = true;
  mSound = engine::Audio::Get().CreateSource();
  SetGameMusic(EffectPlayback::MusicOn());
}

void Speaker::PlayAudio(const std::string& clipname) {
  if (!EffectPlayback::SoundOn()) return;
  if (auto* manager = SoundManager::Instance()) manager->PlaySound(clipname);
}

void Speaker::SetGameMusic(bool isOn) {
  auto& audio = engine::Audio::Get();
  const auto track = EffectPlayback::StreamingAsset(mMusic.clip);
  if (isOn) {
    if (!mMusic.enabled) return;
    if (audio.IsMusicPlaying() && audio.CurrentMusic() == track) return;  // already playing this track
    if (!audio.PlayMusic(track, true)) {
      engine::Log::Error("Speaker: music '" + track.string() + "' could not be played");
    }
    return;
  }
  if (audio.IsMusicPlaying()) audio.StopMusic();
  ServicesPort::Get().SetMute();
}

void Speaker::PlayMusicPlay() {
  if (mMusic.clip == mMusicPlay) return;
  // The clip changes first because SetGameMusic builds its track from it; with music off, the new
  // track is still kept for later.
  mMusic.clip = mMusicPlay;
  SetGameMusic(EffectPlayback::MusicOn());
}

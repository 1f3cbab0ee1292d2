/*
 * Plays a file by path in one of two ways, which Awake picks from the platform: replaying a clip
 * cached under that path, or loading it onto an idle source through EffectPlayback.
 */
#include "game/audio/AudioSourcePool.h"

#include "engine/audio/Audio.h"
#include "engine/platform/PlatformInfo.h"
#include "game/audio/EffectPlayback.h"

void AudioSourcePool::Awake() {
  mAudioSourceList.clear();
  audioManager = engine::PlatformInfo::Kind() == engine::PlatformKind::android;
  cachedAudios.clear();
}

void AudioSourcePool::PlaySound(const std::string& filePath) {
  auto& audio = engine::Audio::Get();
  if (!audioManager) {
    EffectPlayback::PlayOnIdleSource(mAudioSourceList, EffectPlayback::StreamingAsset(filePath));
    return;
  }
  auto it = cachedAudios.find(filePath);
  if (it == cachedAudios.end()) {
    const int clip = audio.LoadClip(EffectPlayback::StreamingAsset(filePath));
    // A failed load is not cached, so the next play of this path tries the file again.
    if (clip < 0) {
      engine::Log::Error("AudioSourcePool: '" + filePath + "' could not be loaded; nothing played");
      return;
    }
    it = cachedAudios.emplace(filePath, clip).first;
  }
  audio.PlayClip(it->second, 1.0f);
}

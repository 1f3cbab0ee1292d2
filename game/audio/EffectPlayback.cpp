/*
 * Gives the sound classes their file paths, their view of the settings switches and a one-shot
 * play that grows the caller's source list on demand.
 */
#include "game/audio/EffectPlayback.h"

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "game/progress/DataSetting.h"

std::filesystem::path EffectPlayback::StreamingAsset(std::string_view relative) {
  return engine::Paths::AssetsDir() / "StreamingAssets" / std::filesystem::path(relative);
}

bool EffectPlayback::SoundOn() {
  DataSetting* setting = DataSetting::Instance();
  return setting && setting->GetGameSound();
}

bool EffectPlayback::MusicOn() {
  DataSetting* setting = DataSetting::Instance();
  return setting && setting->GetGameMusic();
}

bool EffectPlayback::PlayOnIdleSource(std::vector<int>& sources, const std::filesystem::path& file) {
  auto& audio = engine::Audio::Get();
  // The load comes before the source search, so a failed file leaves the list unchanged.
  const int clip = audio.LoadClip(file);
  if (clip < 0) {
    engine::Log::Error("sound: cannot load '" + file.string() + "'; nothing played");
    return false;
  }
  int idle = -1;
  for (int source : sources) {
    if (!audio.IsSourcePlaying(source)) {
      idle = source;
      break;
    }
  }
  // Added sources stay in the list for reuse: if two sources are both playing, a third is made,
  // and later plays take whichever is idle first.
  if (idle < 0) {
    idle = audio.CreateSource();
    sources.push_back(idle);
  }
  audio.PlayOnSource(idle, clip, 1.0f);
  return true;
}

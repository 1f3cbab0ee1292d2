/*
 * Turns short effect keys into sounds. Awake fills the file list, Prepare builds one of two key
 * maps from it, and PlaySound looks the key up in the map of the chosen path. Prepare runs from
 * Start or from the first play, whichever comes first.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/platform/PlatformInfo.h"
#include "game/audio/EffectPlayback.h"

const std::vector<std::string>& SoundManager::EffectFiles() {
  static const std::vector<std::string> files = {
      "match.mp3",           "pickup.mp3",         "se_blockani.wav",    "se_blockdown.wav",
      "se_blockreset.wav",   "se_blockup.wav",     "se_blockwrong.wav",  "se_btnclick.wav",
      "se_clearpopup.wav",   "se_dailyreward.wav", "se_gethint.wav",     "se_hintin.wav",
      "se_packageclear.wav", "se_questcomp.wav",   "se_questreward.wav", "se_usehint.wav"};
  return files;
}

std::string SoundManager::KeyOf(const std::string& file) {
  // "match.mp3" gives the key "match"; two files that differ only in extension would share a key,
  // and the later one would replace the earlier in the maps.
  return std::filesystem::path(file).stem().string();
}

void SoundManager::Awake() {
  // The list has to be filled before Prepare first runs, because Prepare reads it only once.
  audioFileList = EffectFiles();
}

void SoundManager::Start() {
  Prepare();
}

void SoundManager::Prepare() {
  if (prepared_) return;
  // Set before the loading, so preparation is not repeated even when some files fail.
  prepared_ = true;
  android_ = engine::PlatformInfo::Kind() == engine::PlatformKind::android;
  auto& audio = engine::Audio::Get();
  if (android_) {
    for (const auto& file : audioFileList) {
      const int clip = audio.LoadClip(EffectPlayback::StreamingAsset("Sound/" + file));
      if (clip < 0) {
        engine::Log::Error("SoundManager: effect '" + file + "' could not be loaded; it will not play");
        continue;
      }
      cachedAudios[KeyOf(file)] = clip;
    }
  } else {
    audioSource = audio.CreateSource();
    sourceList.clear();
    // Only names are stored here, so a missing file shows up when its key is played.
    for (const auto& file : audioFileList) cachedAudiosEditor[KeyOf(file)] = "Sound/" + file;
  }
}

void SoundManager::PlaySound(const std::string& audioFileName) {
  Prepare();
  if (android_) {
    auto it = cachedAudios.find(audioFileName);
    if (it == cachedAudios.end()) return;  // an unknown key (or a file that failed to load) is ignored
    engine::Audio::Get().PlayClip(it->second, 1.0f);
    return;
  }
  auto it = cachedAudiosEditor.find(audioFileName);
  if (it == cachedAudiosEditor.end()) {
    engine::Log::Warning("SoundManager: no effect '" + audioFileName + "'");
    return;
  }
  EffectPlayback::PlayOnIdleSource(sourceList, EffectPlayback::StreamingAsset(it->second));
}

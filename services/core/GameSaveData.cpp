/*
 * Reads and writes text records in PlayerPrefs by name. WriteText leaves the save to a later
 * Flush, while SetAside saves by itself after copying an unreadable record.
 */
#include "services/core/GameSaveData.h"

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"

namespace VantorSDK {

std::string GameSaveData::GetData(const std::string& name) {
  return engine::PlayerPrefs::Get().GetString(name);
}

bool GameSaveData::Exist(const std::string& name) {
  return engine::PlayerPrefs::Get().HasKey(name);
}

void GameSaveData::WriteText(const std::string& name, const std::string& text) {
  engine::PlayerPrefs::Get().SetString(name, text);
}

void GameSaveData::Flush() {
  engine::PlayerPrefs::Get().Save();
}

std::string GameSaveData::SetAside(const std::string& name, const std::string& error) {
  auto& prefs = engine::PlayerPrefs::Get();
  std::string backup = name + ".unreadable";
  // Looks for a free key so that an earlier backup is not overwritten: with "score.unreadable"
  // taken, "score" goes to "score.unreadable.2".
  for (int n = 2; prefs.HasKey(backup); ++n) backup = name + ".unreadable." + std::to_string(n);
  prefs.SetString(backup, prefs.GetString(name));
  prefs.Save();
  engine::Log::Error("[VantorSDK]:record '" + name + "' could not be read (" + error + "); kept as '" +
                     backup + "', starting from defaults");
  return backup;
}

}  // namespace VantorSDK

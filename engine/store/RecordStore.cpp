/*
 * Passes record text to and from the shared PlayerPrefs store, which the first call opens. Writes
 * change memory only, until Flush() or the end of the outermost batch commits them.
 */
#include "engine/store/RecordStore.h"

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"

namespace engine {

std::string RecordStore::GetData(const std::string& name) {
  return PlayerPrefs::Get().GetString(name);
}

bool RecordStore::Exist(const std::string& name) {
  return PlayerPrefs::Get().HasKey(name);
}

void RecordStore::WriteText(const std::string& name, const std::string& text) {
  PlayerPrefs::Get().SetString(name, text);
}

void RecordStore::Flush() {
  PlayerPrefs::Get().Save();
}

PrefsBatch RecordStore::Batch() {
  // Built directly in the caller's variable, as PrefsBatch cannot be copied, so the batch begins
  // and ends once.
  return PrefsBatch(PlayerPrefs::Get());
}

std::string RecordStore::KeepCopy(const std::string& name) {
  auto& prefs = PlayerPrefs::Get();
  std::string backup = name + ".unreadable";
  // Earlier copies are not overwritten: with "a.unreadable" taken, the next key is
  // "a.unreadable.2", then "a.unreadable.3".
  for (int n = 2; prefs.HasKey(backup); ++n) backup = name + ".unreadable." + std::to_string(n);
  prefs.SetString(backup, prefs.GetString(name));
  prefs.Save();
  return backup;
}

std::string RecordStore::SetAside(const std::string& name, const std::string& error,
                                  const std::string& logPrefix) {
  const std::string backup = KeepCopy(name);
  Log::Error(logPrefix + "record '" + name + "' could not be read (" + error + "); kept as '" + backup +
             "', starting from defaults");
  return backup;
}

}  // namespace engine

/*
 * Loads the two switches at start and writes them after every change; when no record can be
 * loaded, the members' own defaults, both on, are kept and saved.
 */
#include "game/progress/DataSetting.h"

#include "game/progress/GameSaveData.h"

void DataSetting::Awake() {
  auto* store = GameSaveData::Instance();
  auto loaded = store ? store->LoadOrSetAside<DataSettingSave>(kSaveKey) : std::nullopt;
  if (loaded) {
    dataSettingSave = *loaded;
  } else {
    Save();
  }
}

void DataSetting::Save() {
  if (auto* store = GameSaveData::Instance()) store->Save(kSaveKey, dataSettingSave);
}

void DataSetting::SetGameSound(bool soun) {
  dataSettingSave.sound = soun;
  Save();
}

void DataSetting::SetGameMusic(bool mus) {
  dataSettingSave.music = mus;
  Save();
}

/*
 * Loads the consent record when the manager wakes, keeping the struct's defaults if none was
 * loaded, and writes it whole after each setter.
 */
#include "game/progress/DataGDPRConfirm.h"

#include "game/progress/GameSaveData.h"

void DataGDPRConfirm::Awake() {
  auto* store = GameSaveData::Instance();
  auto loaded = store ? store->LoadOrSetAside<GDPRConfirm>(kSaveKey) : std::nullopt;
  if (loaded) gdprConfirm = *loaded;
  // Saving here puts the defaults in the store too.
  Save();
}

void DataGDPRConfirm::Save() {
  if (auto* store = GameSaveData::Instance()) store->Save(kSaveKey, gdprConfirm);
}

void DataGDPRConfirm::SetGDPRFirstShow(bool first) {
  gdprConfirm.firstShow = first;
  Save();
}

void DataGDPRConfirm::SetGDPRAgreeState(bool agree) {
  gdprConfirm.agree = agree;
  Save();
}

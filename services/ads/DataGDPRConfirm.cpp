/*
 * Holds the consent record in memory and writes it back whole after each change.
 */
#include "services/ads/DataGDPRConfirm.h"

#include "services/core/GameSaveData.h"

namespace VantorSDK {

void DataGDPRConfirm::Awake() {
  GameSaveData* store = GameSaveData::Instance();
  if (!store) return;
  auto saved = store->LoadOrSetAside<GDPRConfirm>(GDPRConfirmName);
  // With nothing loaded, a default record is used and stored at once.
  gdprConfirm = saved ? *saved : GDPRConfirm{};
  Save();
}

void DataGDPRConfirm::SetGDPRFirstShow(bool flag) {
  gdprConfirm.firstShow = flag;
  Save();
}

void DataGDPRConfirm::SetGDPRAgreeState(bool flag) {
  gdprConfirm.agree = flag;
  Save();
}

void DataGDPRConfirm::Save() {
  // Without a store, the change lasts in memory only.
  if (GameSaveData* store = GameSaveData::Instance()) store->Save(GDPRConfirmName, gdprConfirm);
}

}  // namespace VantorSDK

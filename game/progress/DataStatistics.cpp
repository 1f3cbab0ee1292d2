#include "game/progress/DataStatistics.h"

#include "game/progress/GameSaveData.h"
#include "game/progress/RangeRepair.h"

void DataStatistics::Awake() {
  auto* store = GameSaveData::Instance();
  if (!store) return;
  std::string error;
  auto loaded = store->Load<DataStatisticsSave>(kSaveKey, &error);
  if (!loaded && !error.empty()) {
    engine::Log::Error("InitData exception = " + error);
    store->SetAside(kSaveKey, error);  // nothing is lost: the text stays readable under a backup key
  }
  if (loaded) {
    record_ = *loaded;
    // A count out of range goes back to zero (the stored text is kept); the repaired record is saved.
    RangeRepair repair;
    repair.Check("playtimes", record_.playtimes, 0, RangeRepair::kCountMax, 0);
    repair.Check("wintimes", record_.wintimes, 0, RangeRepair::kCountMax, 0);
    if (repair.Report(kSaveKey)) Save();
  } else {
    Save();
  }
}

void DataStatistics::Save() {
  if (auto* store = GameSaveData::Instance()) store->Save(kSaveKey, record_);
}

void DataStatistics::SetRated() {
  record_.isRated = true;
  Save();
}

void DataStatistics::StartBattle(const std::string&) {
  engine::Log::Info("StartBattle playtimes: " + std::to_string(record_.playtimes));
  record_.playtimes += 1;
  Save();
}

void DataStatistics::WinBattle(const std::string&) {
  record_.wintimes += 1;
  Save();
}

// The owner of the game counters ("DataStatistics"): games started and won and the rated flag. A
// single-instance manager; every change is saved at once. Main thread.
#pragma once

#include <string>

#include "engine/scene/Singleton.h"
#include "engine/store/JsonRecord.h"

class DataStatistics : public engine::Singleton<DataStatistics> {
  ENGINE_COMPONENT(DataStatistics, "DataStatistics")

 public:
  static constexpr const char* kSaveKey = "DataStatistics";

  struct DataStatisticsSave {
    bool isRated = false;
    int playtimes = 0;
    int wintimes = 0;
    JSON_RECORD(DataStatisticsSave, isRated, playtimes, wintimes)
  };

  void Awake() override;

  int playTimes() const { return record_.playtimes; }
  int winTimes() const { return record_.wintimes; }
  bool isRated() const { return record_.isRated; }

  bool IsFirstPlay() const { return record_.playtimes == 0; }
  bool IsFirstWin() const { return record_.wintimes == 1; }
  void SetRated();
  // The mode name is not used; it is kept for the callers' symmetry with the analytics events.
  void StartBattle(const std::string& modename);
  void WinBattle(const std::string& modename);

 private:
  void Save();
  DataStatisticsSave record_;
};

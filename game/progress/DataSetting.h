// The owner of the sound and music switches ("DataSettingSave"). The sound managers read them before
// each effect and when music starts; the options dialog sets them. A single-instance manager; setters
// save at once. Main thread.
#pragma once

#include "engine/scene/Singleton.h"
#include "engine/store/JsonRecord.h"

class DataSetting : public engine::Singleton<DataSetting> {
  ENGINE_COMPONENT(DataSetting, "DataSetting")

 public:
  static constexpr const char* kSaveKey = "DataSettingSave";

  struct DataSettingSave {
    bool sound = true;
    bool music = true;
    JSON_RECORD(DataSettingSave, sound, music)
  };

  DataSettingSave dataSettingSave;

  void Awake() override;

  bool GetGameSound() const { return dataSettingSave.sound; }
  bool GetGameMusic() const { return dataSettingSave.music; }
  void SetGameSound(bool soun);
  void SetGameMusic(bool mus);

 private:
  void Save();
};

// The game side's owner of the consent record ("GDPRConfirm", shared with the services package). A
// single-instance manager; setters save at once. Main thread.
#pragma once

#include "engine/scene/Singleton.h"
#include "game/progress/GDPRConfirm.h"

class DataGDPRConfirm : public engine::Singleton<DataGDPRConfirm> {
  ENGINE_COMPONENT(DataGDPRConfirm, "DataGDPRConfirm")

 public:
  static constexpr const char* kSaveKey = "GDPRConfirm";

  GDPRConfirm gdprConfirm;

  void Awake() override;

  bool GetGDPRFirstShow() const { return gdprConfirm.firstShow; }
  void SetGDPRFirstShow(bool first);
  bool GetGDPRAgreeState() const { return gdprConfirm.agree; }
  void SetGDPRAgreeState(bool agree);

 private:
  void Save();
};

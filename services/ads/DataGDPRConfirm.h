// The services side's keeper of the consent record "GDPRConfirm" (the same stored record the game side
// keeps). Loads it when made (a new record when there is none) and saves it then and after every change.
// A single-instance manager. Main thread.
#pragma once

#include "services/ads/GDPRConfirm.h"
#include "services/core/Singleton.h"

namespace VantorSDK {

class DataGDPRConfirm : public Singleton<DataGDPRConfirm> {
  ENGINE_COMPONENT(DataGDPRConfirm, "VantorSDK.DataGDPRConfirm")

 public:
  static constexpr const char* GDPRConfirmName = "GDPRConfirm";

  GDPRConfirm gdprConfirm;

  void Awake() override;

  bool GetGDPRFirstShow() const { return gdprConfirm.firstShow; }
  void SetGDPRFirstShow(bool flag);
  bool GetGDPRAgreeState() const { return gdprConfirm.agree; }
  void SetGDPRAgreeState(bool flag);

 private:
  void Save();
};

}  // namespace VantorSDK

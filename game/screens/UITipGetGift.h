// The gift dialog, the one place where a reward turns into hints: it shows the amount, and its OK adds
// it to the profile (hints or shuffles), runs the giver's callback, closes and announces "UPDATE_HINTS".
// A second form with a crown serves the daily award. A float dialog made from "Prefabs/UITipGetGift" by
// the screen controller and destroyed when it closes; the back key does nothing on it. Main thread.
#pragma once

#include <functional>
#include <string>

#include "game/progress/Define.h"
#include "game/ui/UIFloatDialog.h"

class UITipGetGift : public UIFloatDialog {
  ENGINE_COMPONENT(UITipGetGift, "UITipGetGift")

 public:
  static constexpr const char* kUpdateHints = "UPDATE_HINTS";

  engine::Ref<engine::Node> mTipsNum;
  engine::Ref<engine::Node> mTipsDesc;
  engine::Ref<engine::Node> Icon_hit;
  engine::Ref<engine::Node> imgCrown;
  Define::GiftType giftType = Define::GiftType::hint;
  int tipsNum = 0;
  std::function<void()> onClickCallback;

  void SetGift(Define::GiftType type, int giftnum, const std::string& desc);
  void SetClickCallback(std::function<void()> cb) { onClickCallback = std::move(cb); }
  void OKBtn();
  void DoClose() override {}

  void Bind(engine::FieldBinder& binder) override;

 protected:
  bool OnUIEvent(std::string_view name) override;
};

// The gift dialog: shows an amount of hints (or, in a daily game not started from the game screen's
// video, the crown of the daily award) that the moment which earned it has booked already (the win, the
// video, the quest, the login), so closing the game before OK loses nothing; OK closes it and announces
// "UPDATE_HINTS". A float dialog made from
// "Prefabs/UITipGetGift" by the screen controller's gift operations and destroyed when it closes.
// Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/progress/Define.h"
#include "game/ui/UIFloatDialog.h"

class UITipGetGift : public UIFloatDialog {
  ENGINE_COMPONENT(UITipGetGift, "UITipGetGift")

 public:
  // The text of every hint gift (a win's tenth level, a video, an achievement, a daily award).
  static constexpr const char* kGotGiftText = "Congratulations!\nGot a gift!";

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
  // The back key leaves the gift where it is.
  void DoClose() override {}

  void Bind(engine::FieldBinder& binder) override;

 protected:
  bool OnUIEvent(std::string_view name) override;
};

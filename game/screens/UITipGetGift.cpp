#include "game/screens/UITipGetGift.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Runtime.h"
#include "game/board/UIControl.h"
#include "game/board/UIGame.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/ScreenHelpers.h"

void UITipGetGift::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mTipsNum", mTipsNum);
  b.Node("mTipsDesc", mTipsDesc);
  b.Node("Icon_hit", Icon_hit);
  b.Node("imgCrown", imgCrown);
}

void UITipGetGift::SetGift(Define::GiftType type, int giftnum, const std::string& desc) {
  giftType = type;
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  const bool videoFlag = game && game->hitState;
  const Define::GameMode kind = control ? control->gameMode : Define::GameMode::normal;
  if (kind == Define::GameMode::daily && !videoFlag) {
    // The daily award: a crown and no amount.
    tipsNum = 0;
    screens::SetText(mTipsNum, "");
    screens::SetText(mTipsDesc, "Congratulations!\nFinish the Daily!");
    screens::SetShown(Icon_hit, false);
    screens::SetShown(imgCrown, true);
  } else if (kind == Define::GameMode::normal || kind == Define::GameMode::daily || videoFlag) {
    screens::SetShown(Icon_hit, true);
    screens::SetShown(imgCrown, false);
    tipsNum = giftnum;
    screens::SetText(mTipsNum, "+" + std::to_string(giftnum));
    screens::SetText(mTipsDesc, desc);
    onClickCallback = nullptr;
  }
  if (game) game->hitState = false;
}

void UITipGetGift::OKBtn() {
  // One press per dialog: the close has begun and the amount is already in the profile.
  if (IsClosing()) return;
  engine::Log::Info("RewardGitGGGGG");
  screens::PlayClick();
  if (DataGameUser* user = DataGameUser::Instance()) {
    if (giftType == Define::GiftType::shuffle)
      user->AddUserShuffle(tipsNum);
    else if (giftType == Define::GiftType::hint)
      user->AddUserHints(tipsNum);
  }
  if (onClickCallback) {
    auto cb = std::move(onClickCallback);
    onClickCallback = nullptr;
    cb();
  }
  Close(true);
  engine::Runtime::Current().messenger().Broadcast(kUpdateHints);
}

bool UITipGetGift::OnUIEvent(std::string_view name) {
  if (name != "OKBtn") return false;
  OKBtn();
  return true;
}

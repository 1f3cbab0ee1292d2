#include "game/screens/UITipGetGift.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Runtime.h"
#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"

void UITipGetGift::Bind(engine::FieldBinder& b) {
  UIFloatDialog::Bind(b);
  b.Node("mTipsNum", mTipsNum);
  b.Node("mTipsDesc", mTipsDesc);
  b.Node("Icon_hit", Icon_hit);
  b.Node("imgCrown", imgCrown);
}

bool UITipGetGift::OnUIEvent(std::string_view name) {
  if (name != "OKBtn") return false;
  OKBtn();
  return true;
}

void UITipGetGift::SetGift(Define::GiftType type, int giftnum, const std::string& desc) {
  giftType = type;
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  const Define::GameMode kind = control ? control->gameMode : Define::GameMode::normal;
  const bool hitState = game && game->hitState;
  if (kind == Define::GameMode::daily && !hitState) {
    tipsNum = 0;
    screens::SetText(mTipsNum, "");
    screens::SetText(mTipsDesc, "Congratulations!\nFinish the Daily!");
    screens::SetShown(Icon_hit, false);
    screens::SetShown(imgCrown, true);
  } else if (kind == Define::GameMode::normal || kind == Define::GameMode::daily || hitState) {
    screens::SetShown(Icon_hit, true);
    screens::SetShown(imgCrown, false);
    tipsNum = giftnum;
    const std::string count = std::to_string(giftnum);
    screens::SetText(mTipsNum, "+" + count);
    screens::SetText(mTipsDesc, desc);
    onClickCallback = nullptr;
  }
  if (game) game->hitState = false;
}

void UITipGetGift::OKBtn() {
  // One press per dialog: its close has begun. The amount was booked with the moment that earned it.
  if (IsClosing()) return;
  engine::Log::Info("RewardGitGGGGG");
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  if (onClickCallback) onClickCallback();
  Close(true);
  if (engine::Runtime* rt = engine::Runtime::CurrentOrNull()) rt->messenger().Broadcast("UPDATE_HINTS");
}

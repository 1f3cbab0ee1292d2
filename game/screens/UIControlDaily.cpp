// The screen controller's operations for the daily challenge, the achievements and their gift dialogs.
#include "engine/log/Log.h"
#include "engine/store/RecordStore.h"
#include "game/audio/Speaker.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIDaily.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UIHome.h"
#include "game/screens/UITipAchievement.h"
#include "game/screens/UITipDailyNoPlay.h"
#include "game/screens/UITipGetGift.h"

engine::Node* UIControl::DialogCanvas() {
  return canvas ? canvas.get() : node();
}

void UIControl::ShowAchievement(UIDialog*, bool, bool, std::function<void()>) {
  if (uiAchievement) uiAchievement->Show(true);
}

void UIControl::ShowDaily(bool, bool, std::function<void()>) {
  if (uiDaily) uiDaily->Show(true);
}

void UIControl::ShowTipAchievement(const std::string& title, const std::string& desc, bool, bool,
                                   std::function<void()>) {
  if (!uiTipAchievement) return;
  uiTipAchievement->Show(true);
  uiTipAchievement->SetContent(title, desc);
}

void UIControl::ShowTipDailyNoPlay() {
  if (uiTipDailyNoPlay) return;
  uiTipDailyNoPlay = UIDialog::Create<UITipDailyNoPlay>(DialogCanvas(), "UITipDailyNoPlay");
  if (uiTipDailyNoPlay) uiTipDailyNoPlay->Show(true);
}

void UIControl::ShowTipGetGift() {
  if (uiTipGetGift) return;
  uiTipGetGift = UIDialog::Create<UITipGetGift>(DialogCanvas(), "UITipGetGift");
  if (!uiTipGetGift) return;
  screens::PlaySound("se_blockani");
  uiTipGetGift->Show(true);
}

// The gift's hints are added to the profile here, as the quest is claimed (the caller holds both in one
// store batch); the dialog shows them and its OK only closes it.
void UIControl::ShowGetGiftAchievement(int giftnum) {
  if (UITipGetGift* open = uiTipGetGiftAchievement.get()) {
    // A collect while the dialog is still open: its amount grows by the new reward, booked at once.
    const int before = open->tipsNum;
    open->SetGift(Define::GiftType::hint, before + giftnum, UITipGetGift::kGotGiftText);
    BookGiftHints(open->tipsNum - before);
    return;
  }
  uiTipGetGiftAchievement = UIDialog::Create<UITipGetGift>(DialogCanvas(), "UITipGetGift");
  UITipGetGift* gift = uiTipGetGiftAchievement.get();
  if (!gift) return;
  screens::PlaySound("se_blockani");
  gift->Show(true);
  engine::Log::Info("SSSTHREE");
  gift->SetGift(Define::GiftType::hint, giftnum, UITipGetGift::kGotGiftText);
  BookGiftHints(gift->tipsNum);
}

void UIControl::BookGiftHints(int hints) {
  DataGameUser* user = DataGameUser::Instance();
  if (!user || hints <= 0) return;
  auto batch = engine::RecordStore::Batch();
  user->AddUserHints(hints);
}

void UIControl::UpdateAchievementData() {
  int count = 0;
  if (DataGameAchievement* store = DataGameAchievement::Instance()) {
    for (DataGameAchievementSave* quest : store->GetAllAchievement())
      count += !quest->finished && quest->currentAmount == quest->targetAmount;
  }
  if (UIHome* home = uihome.get()) home->UpdateAchievementData(count);
  if (homeAchievementBadge) homeAchievementBadge(count);
}

void UIControl::RunHomeDailyTask() {
  if (homeDailyTask) {
    homeDailyTask();
    return;
  }
  gameMode = Define::GameMode::daily;
  if (uiDailyChallenge) uiDailyChallenge->Show(true);
}

/*
 * Draws one day cell of the calendar and plays out the award for a won day. A redraw enters
 * through UpdateState, which stores the date and state, sets the open or locked look and ends in
 * ShowMedal. That either shows the medal at once or starts a sequence with two delays, from
 * AwardRoutine through the gift dialog's click callback to MedalRoutine. Clicks go to the callback
 * given to Create unless the state is -1.
 */
#include "game/screens/UIDailyItem.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Template.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/Define.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/screens/UITipGetGift.h"

UIDailyItem* UIDailyItem::Create(engine::Node* parent, std::function<void(UIDailyItem*)> cbclick) {
  engine::Node* n = engine::Template::Instantiate("Prefabs/UIDailyItem", parent);
  if (!n) return nullptr;
  n->SetLocalPosition({0, 0, 0});
  n->localScale = {1, 1};
  UIDailyItem* item = n->GetComponent<UIDailyItem>();
  if (!item) {
    engine::Log::Error("UIDailyItem.Create: template 'Prefabs/UIDailyItem' has no UIDailyItem");
    // The new node already hangs under parent, so it is destroyed here rather than left behind
    // without its component.
    n->Destroy();
    return nullptr;
  }
  screens::SetShown(item->mDay, false);
  item->callback = std::move(cbclick);
  return item;
}

void UIDailyItem::Bind(engine::FieldBinder& b) {
  b.Node("mDay", mDay);
  b.Node("mText", mText);
  b.Node("mLockText", mLockText);
  b.Node("mOpen", mOpen);
  b.Node("mLock", mLock);
  b.Node("mSelected", mSelected);
  b.Nodes("medals", medals);
  b.Component("mMedalAnim", mMedalAnim);
}

bool UIDailyItem::OnUIEvent(std::string_view name) {
  if (name != "OnItemClick") return false;
  OnItemClick();
  return true;
}

void UIDailyItem::UpdateState(bool isShow, const engine::LocalDateTime& dt, int newState) {
  date = dt;
  // Anything above 1 counts as won: 2 is stored as 1, while -1 and 0 pass unchanged. Date and
  // state are set even for a hidden cell, since OnItemClick tests the state.
  state = std::min(newState, 1);
  // A redraw replaces an award still waiting for its moment; the new draw decides again.
  if (award_) {
    StopRoutine(award_);
    award_ = 0;
  }
  screens::SetShown(mDay, isShow);
  if (!isShow) return;
  screens::SetText(mText, std::to_string(dt.day));
  screens::SetText(mLockText, std::to_string(dt.day));
  screens::SetShown(mSelected, false);
  screens::SetShown(mLock, newState == -1);
  screens::SetShown(mOpen, newState != -1);
  ShowMedal();
}

void UIDailyItem::OnItemClick() {
  // A locked day (after tomorrow) or a cell outside the month cannot be selected.
  if (state == -1) return;
  if (callback) callback(this);
}

void UIDailyItem::ShowSelected(bool show) {
  screens::SetShown(mSelected, show);
}

void UIDailyItem::HideMedals() {
  for (auto& m : medals) screens::SetShown(m, false);
}

void UIDailyItem::ShowFirstMedal(bool animate) {
  HideMedals();
  if (state <= 0 || medals.empty()) return;
  screens::SetShown(medals.front(), true);
  if (engine::Tween* anim = mMedalAnim.get()) {
    if (animate) {
      anim->Restart();
    } else {
      anim->Sample(1);
    }
  }
}

void UIDailyItem::ShowMedal() {
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  // The record is asked by the stored date, so UpdateState must set that before it calls this.
  const bool won = daily && daily->GetStateByDateTime(date.month, date.day) == 1;
  if (won && !daily->GetStateByShowCrown(date.month, date.day)) {
    if (!medals.empty()) screens::SetShown(medals.front(), false);
    engine::Log::Info("SSSONE");
    award_ = StartRoutine(AwardRoutine());
    return;
  }
  ShowFirstMedal(false);
}

engine::Routine UIDailyItem::AwardRoutine() {
  co_await engine::Seconds(kAwardDelay);
  // The wait is over, so a later redraw has no pending award to stop.
  award_ = 0;
  UIControl* control = UIControl::gUIControl;
  if (!control) co_return;
  control->ShowTipGetGift();
  UITipGetGift* gift = control->uiTipGetGift.get();
  if (!gift) co_return;
  gift->SetGift(Define::GiftType::hint, 0, UITipGetGift::kGotGiftText);
  const engine::Ref<UIDailyItem> self(this);
  // Copied because a redraw may change the cell's date while the gift dialog waits for its click.
  const engine::LocalDateTime day = date;
  gift->SetClickCallback([self, day] {
    // The medal waits on the cell; the flag is written at once, so leaving now does not repeat it.
    if (UIDailyItem* cell = self.get()) cell->StartRoutine(cell->MedalRoutine());
    if (DataDailyChallenge* d = DataDailyChallenge::Instance()) d->SetHaveShowCrown(day, true);
  });
}

engine::Routine UIDailyItem::MedalRoutine() {
  co_await engine::Seconds(kMedalDelay);
  // The state is read after the delay, so a cell redrawn meanwhile as an unwon day shows no medal.
  ShowFirstMedal(true);
}

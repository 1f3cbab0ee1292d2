/*
 * Shows the achievements in cells that are made once in Awake and refilled from the sorted store
 * on each show. RefreshRoutine spreads the refilling over frames and gathers the cells with a
 * reward to claim in uiAchievementItemCompleteList. GetAll pays out and empties that list,
 * RemoveFinishItem takes out a single cell, and mCanNotGet is shown again once nothing is left in
 * it.
 */
#include "game/screens/UIAchievement.h"
#include "game/board/UIGameHud.h"

#include <algorithm>

#include "engine/scene/FieldBinder.h"
#include "engine/store/RecordStore.h"
#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/progress/DataGameAchievement.h"
#include "game/screens/DialogCount.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIAchievementItem.h"
#include "game/screens/UIControl.h"
#include "game/ui/UIScrollRectController.h"

void UIAchievement::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Component("mScrollController", mScrollController);
  b.Node("mProgress", mProgress);
  b.Node("mItemParent", mItemParent);
  b.Node("mCanNotGet", mCanNotGet);
}

// Makes as many cells as the store has achievements, so that the refresh can pair cell i with
// sorted entry i. Without a store no cells exist and the refresh does nothing.
void UIAchievement::Awake() {
  UIDialog::Awake();
  DataGameAchievement* store = DataGameAchievement::Instance();
  if (!store) return;
  engine::Node* cells = mItemParent ? mItemParent.get() : node();
  for (size_t i = 0; i < store->GetAllAchievement().size(); ++i) {
    if (UIAchievementItem* item = UIAchievementItem::Creat(cells)) uiAchievementItemList.push_back(item);
  }
}

bool UIAchievement::OnUIEvent(std::string_view name) {
  if (name == "GetAll") {
    GetAll();
  } else if (name == "CloseWindow") {
    CloseWindow();
  } else {
    return false;
  }
  return true;
}

void UIAchievement::HideOtherDialogs() {
  uiDialogs.clear();
  // Visible returns a separate list, so switching nodes off inside the loop does not disturb the
  // walk.
  for (UIDialog* dialog : DialogCount::Visible(node())) {
    // The game screen's panels dialog is part of the game screen and stays with it.
    if (dialog == this || dynamic_cast<UIGame*>(dialog) || dynamic_cast<UIGameHud*>(dialog) ||
        std::string_view(dialog->TypeName()) == "UITipScore")
      continue;
    dialog->node()->SetActive(false);
    // Remembers just the dialogs this call switched off; the list is emptied at the start of each
    // call.
    uiDialogs.emplace_back(dialog);
  }
}

void UIAchievement::BeforeShow() {
  HideOtherDialogs();
  if (UIScrollRectController* pager = mScrollController.get()) {
    pager->SetPageNum(1);
    pager->MoveToPageIndex(0);
  }
  uiAchievementItemCompleteList.clear();
  screens::SetShown(mCanNotGet, true);
  DataGameAchievement* store = DataGameAchievement::Instance();
  if (mProgress && mProgress->text && store) mProgress->text->text = store->GetProgress();
  // A refresh left over from an earlier show would write to the same cells and list as the new
  // one, so it is stopped first.
  if (refresh_) StopRoutine(refresh_);
  refresh_ = StartRoutine(RefreshRoutine());
}

engine::Routine UIAchievement::RefreshRoutine() {
  DataGameAchievement* store = DataGameAchievement::Instance();
  if (!store) {
    refresh_ = 0;
    co_return;
  }
  // Taken once and held across the frame waits, so the order of the cells stays the same
  // throughout one refresh.
  const std::vector<DataGameAchievementSave*> sorted = store->GetSortAchievement();
  for (size_t i = 0; i < uiAchievementItemList.size() && i < sorted.size(); ++i) {
    UIAchievementItem* cell = uiAchievementItemList[i];
    DataGameAchievementSave* quest = sorted[i];
    cell->ShowState(quest, this);
    // An unfinished achievement at 5 of 5 counts, one at 4 of 5 does not; the search below keeps a
    // cell from entering the list twice.
    const bool complete = !quest->finished && quest->currentAmount == quest->targetAmount;
    auto& list = uiAchievementItemCompleteList;
    if (complete && std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
    // Counting from i + 1 makes the first wait come after a full group: with 4 cells per frame it
    // waits after cells 4 and 8, whereas testing i would wait after the very first.
    if ((i + 1) % kCellsPerFrame == 0) co_await engine::NextFrame();
  }
  // Decided only after the last cell, so the notice set by BeforeShow stays up while the refresh
  // runs.
  if (!uiAchievementItemCompleteList.empty()) screens::SetShown(mCanNotGet, false);
  refresh_ = 0;
}

// A cell that is not in the list is ignored and leaves the notice as it is.
void UIAchievement::RemoveFinishItem(UIAchievementItem* item) {
  auto& list = uiAchievementItemCompleteList;
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  if (list.empty()) screens::SetShown(mCanNotGet, true);
}

void UIAchievement::GetAll() {
  int sum = 0;
  for (UIAchievementItem* cell : uiAchievementItemCompleteList) {
    if (DataGameAchievementSave* quest = cell->GetGameAchievement()) sum += quest->rewardAmount;
  }
  // Covers an empty list too, so a second click after a payout gives no gift and no sound.
  if (sum == 0) return;
  // Held in a local until the function returns, so it must be created before the gift and the cell
  // updates for both to fall inside it.
  auto batch = engine::RecordStore::Batch();  // every claim and their hints committed together
  // The rewards go out as one sum: cells worth 10 and 20 lead to a single gift of 30.
  if (UIControl* control = UIControl::gUIControl) control->ShowGetGiftAchievement(sum);
  for (UIAchievementItem* cell : uiAchievementItemCompleteList) cell->UpdateState();
  screens::PlayClick();
  screens::SetShown(mCanNotGet, true);
  uiAchievementItemCompleteList.clear();
}

bool UIAchievement::IsOnlyVisibleDialog() {
  return DialogCount::CountVisible(node()) == 1;
}

// The controller's achievement data is updated even when another dialog is visible and this one
// stays open; DoClose does not update it.
void UIAchievement::CloseWindow() {
  if (IsOnlyVisibleDialog()) {
    screens::PlayClick();
    Close(true);
  }
  if (UIControl* control = UIControl::gUIControl) control->UpdateAchievementData();
}

void UIAchievement::DoClose() {
  if (!IsOnlyVisibleDialog()) return;
  screens::PlayClick();
  Close(true);
}

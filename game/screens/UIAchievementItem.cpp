/*
 * Fills an achievement cell from a quest record and turns a tap on its collect button into hints.
 * ShowState stores the record and the owning screen, and the click handlers work from those two
 * pointers, so it has to run before a tap can do anything. A claim goes from OnClick to the screen
 * controller for the gift dialog, then to the achievement store through UpdateState, and last to
 * the owning screen, which is told that the cell is finished.
 */
#include "game/screens/UIAchievementItem.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Template.h"
#include "engine/store/RecordStore.h"
#include "game/audio/Speaker.h"
#include "game/progress/DataGameAchievement.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"
#include "game/ui/ShownText.h"

UIAchievementItem* UIAchievementItem::Creat(engine::Node* parent) {
  engine::Node* n = engine::Template::Instantiate("Prefabs/UIAchievementItem", parent);
  if (!n) return nullptr;
  n->SetLocalPosition({0, 0, 0});
  n->localScale = {1, 1};
  auto* item = n->GetComponent<UIAchievementItem>();
  if (!item) {
    // Without the component the new node is of no use, so it is destroyed rather than left as a
    // stray child of the parent.
    engine::Log::Error(
        "UIAchievementItem.Creat: template 'Prefabs/UIAchievementItem' has no UIAchievementItem");
    n->Destroy();
  }
  return item;
}

void UIAchievementItem::Bind(engine::FieldBinder& b) {
  b.Node("mTitle", mTitle);
  b.Node("mDesc", mDesc);
  b.Node("mProgress", mProgress);
  b.Node("mProgressBar", mProgressBar);
  b.Node("mNormal", mNormal);
  b.Node("mComplete", mComplete);
  b.Node("mFinish", mFinish);
}

bool UIAchievementItem::OnUIEvent(std::string_view name) {
  if (name == "OnClick") {
    OnClick();
  } else if (name == "OnTipClick") {
    OnTipClick();
  } else {
    return false;
  }
  return true;
}

void UIAchievementItem::ShowState(DataGameAchievementSave* achievement, UIAchievement* parent) {
  gameAchievement = achievement;
  mParent = parent;
  // With a null quest both pointers are still replaced but the old texts and look stay; OnClick
  // and OnTipClick then do nothing for the cell.
  if (!achievement) return;
  screens::SetText(mTitle, ShownText::Cut(achievement->title));
  screens::SetText(mDesc, ShownText::Cut(achievement->desc, ShownText::kSentence));
  screens::SetText(mProgress, std::to_string(achievement->currentAmount) + "/" +
                                  std::to_string(achievement->targetAmount));
  if (mProgressBar && mProgressBar->fill) {
    const float target = static_cast<float>(achievement->targetAmount);
    // A target of zero counts as reached, which also avoids the division. 3 of 5 fills 0.6 of the
    // bar; 7 of 5 would give 1.4 and is clamped to 1.
    const float amount = target > 0 ? static_cast<float>(achievement->currentAmount) / target : 1.0f;
    mProgressBar->fill->amount = std::clamp(amount, 0.0f, 1.0f);
  }
  screens::SetShown(mNormal, false);
  screens::SetShown(mComplete, false);
  screens::SetShown(mFinish, false);
  // A claimed quest can still have its amount equal to the target, so the finished flag is tested
  // first; otherwise it would show the collect button again.
  if (achievement->finished) {
    screens::SetShown(mFinish, true);
  } else if (achievement->currentAmount == achievement->targetAmount) {
    screens::SetShown(mComplete, true);
  } else {
    screens::SetShown(mNormal, true);
  }
}

void UIAchievementItem::UpdateState() {
  if (DataGameAchievement* store = DataGameAchievement::Instance()) store->FinishAchievement(gameAchievement);
  ShowState(gameAchievement, mParent);
}

void UIAchievementItem::OnClick() {
  if (!gameAchievement) return;
  // A cell already claimed (a second tap in the same frame) gives nothing more.
  if (gameAchievement->finished) return;
  // The claim and its hints are one moment on file (the gift dialog only shows what is booked).
  auto batch = engine::RecordStore::Batch();
  if (UIControl* control = UIControl::gUIControl)
    control->ShowGetGiftAchievement(gameAchievement->rewardAmount);
  // The early return above reads the finished flag, so the claim comes after the gift and blocks a
  // further tap.
  UpdateState();
  if (mParent) mParent->RemoveFinishItem(this);
}

void UIAchievementItem::OnTipClick() {
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  UIControl* control = UIControl::gUIControl;
  if (!control || !gameAchievement) return;
  control->ShowTipAchievement(
      gameAchievement->title,
      "Complete quest and get " + std::to_string(gameAchievement->rewardAmount) + " hints!");
}

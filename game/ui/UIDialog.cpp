#include "game/ui/UIDialog.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Runtime.h"
#include "game/ui/DialogHost.h"
#include "game/ui/DialogPlatform.h"
#include "game/ui/UIFloatDialog.h"

using engine::Routine;

bool UIDialog::IsShow() const {
  // This is the node's own flag; a hidden ancestor does not make it false.
  return node() && node()->activeSelf();
}

std::string UIDialog::ToString() const {
  return (node() ? node()->name : std::string("?")) + " (" + TypeName() + ")";
}

void UIDialog::RunOnce(Callback& callback) {
  if (!callback) return;
  // Taken out before the call, so a callback that sets a new one keeps it for the next time.
  Callback taken = std::move(callback);
  // A moved-from std::function is in an unspecified state, so it has to be emptied explicitly.
  callback = nullptr;
  taken();
}

void UIDialog::Bind(engine::FieldBinder& binder) {
  binder.Components("anims", anims);
}

// Relations.

void UIDialog::SetSonDialog(UIDialog* son) {
  // The link is made on both sides. Show clears sonDialog, so a son must be set after this dialog
  // is shown. Passing null leaves the former son's parentDialog as it was.
  sonDialog = son;
  if (son) son->parentDialog = this;
}

void UIDialog::SignInFloatSonDialog(UIFloatDialog* floatson) {
  if (!floatson) return;
  floatson->floatParentDialog = this;
  floatSonDialog.push_back(floatson);
}

void UIDialog::SignOutFloatSonDialog(UIFloatDialog* floatson) {
  auto it = std::find_if(floatSonDialog.begin(), floatSonDialog.end(),
                         [floatson](const engine::Ref<UIFloatDialog>& f) { return f.get() == floatson; });
  if (it != floatSonDialog.end()) floatSonDialog.erase(it);
}

bool UIDialog::HasFloatSon() {
  // A float destroyed without signing out leaves a null reference; kept in the list, it would
  // block DoClose.
  std::erase_if(floatSonDialog, [](const engine::Ref<UIFloatDialog>& f) { return !f; });
  return !floatSonDialog.empty();
}

void UIDialog::MakeRelationship() {
  if (DialogHost* control = DialogHost::gDialogHost) control->mCurrentTopDialog = this;
}

// Showing.

void UIDialog::Show(bool playAnim) {
  FillContent();
  node()->SetActive(true);
  ShowSteps(playAnim);
}

void UIDialog::ShowSteps(bool playAnim) {
  // Clearing the flag tells a Close or CloseToJump further up the call stack that a hook has shown
  // the dialog again.
  closing_ = false;
  const int run = BeginRun();
  // The flags are set before any routine starts, because the after-show routine clears its first
  // one immediately.
  beforeShowHookDue_ = afterShowStepDue_ = afterShowHookDue_ = true;
  sonDialog.reset();
  floatSonDialog.clear();
  MakeRelationship();
  StartRoutine(BeforeShowRoutine(run));
  if (playAnim && !anims.empty()) {
    OneByOneShowAnim(0);
  } else {
    StartAfterShow();
  }
}

Routine UIDialog::BeforeShowRoutine(int run) {
  RunOnce(beforeShowCallback);
  co_await engine::NextFrame();
  // If a close came during this frame, FinishPendingShow has already run the hook, and going on
  // would run it twice.
  if (!RunCurrent(run)) co_return;
  beforeShowHookDue_ = false;
  BeforeShow();
}

void UIDialog::StartAfterShow() {
  StartRoutine(AfterShowRoutine(run_));
}

Routine UIDialog::AfterShowRoutine(int run) {
  afterShowStepDue_ = false;
  RunOnce(afterShowCallback);
  duration = 0;
  co_await engine::NextFrame();
  if (!RunCurrent(run)) co_return;
  afterShowHookDue_ = false;
  AfterShow();
}

void UIDialog::FinishPendingShow() {
  // Cleared first: a hook that closes this dialog again must not run them twice.
  const bool beforeHook = std::exchange(beforeShowHookDue_, false);
  const bool afterStep = std::exchange(afterShowStepDue_, false);
  const bool afterHook = std::exchange(afterShowHookDue_, false);
  if (beforeHook) BeforeShow();
  if (afterStep) {
    RunOnce(afterShowCallback);
    duration = 0;
  }
  if (afterHook) AfterShow();
}

void UIDialog::OneByOneShowAnim(int currentIndex) {
  const int count = static_cast<int>(anims.size());
  for (int i = std::max(currentIndex, 0); i < count; ++i) {
    engine::Tween* tween = anims[i].get();
    // Empty entries are skipped without spending a frame; an empty last entry has no routine to
    // finish the show, so it is finished here.
    if (!tween) {
      if (i == count - 1) StartAfterShow();
      continue;
    }
    const float sum = tween->duration + tween->delay;
    StartRoutine(ShowTweenRoutine(run_, i, sum > 0 ? sum : 0));
    return;
  }
}

Routine UIDialog::ShowTweenRoutine(int run, int index, float wait) {
  if (engine::Tween* tween = anims[index].get()) {
    tween->SetEnabled(true);
    tween->PlayForward();
  }
  // One frame separates the starts, so tweens overlap: with A, empty, B, B starts a frame after A.
  // The wait further down is for the last entry's own duration and delay.
  co_await engine::NextFrame();
  if (!RunCurrent(run)) co_return;
  if (index + 1 < static_cast<int>(anims.size())) {
    OneByOneShowAnim(index + 1);
    co_return;
  }
  co_await engine::Seconds(wait);
  if (!RunCurrent(run)) co_return;
  StartAfterShow();
}

// Closing.

void UIDialog::Close(bool playAnim) {
  if (!IsShow()) return;
  // A second close while one is under way would show the son twice and repeat the hooks.
  if (closing_) return;
  // Set before the pending hooks run, so a hook that calls Close returns at the check above.
  // BeginRun likewise comes first, to retire the show's routines before their steps are run here.
  closing_ = true;
  BeginRun();
  FinishPendingShow();
  // A hook of that show hid this dialog or showed it again: this close has nothing left to do.
  if (!IsShow() || !closing_) return;
  DoBeforeClose();
  CloseSteps(playAnim);
}

void UIDialog::CloseSteps(bool playAnim) {
  if (playAnim && !anims.empty()) {
    OneByOneCloseAnim(static_cast<int>(anims.size()) - 1);
  } else {
    DoAfterClose();
  }
}

void UIDialog::DoBeforeClose() {
  RunOnce(beforeCloseCallback);
  BeforeClose();
}

void UIDialog::OneByOneCloseAnim(int currentIndex) {
  for (int i = std::min(currentIndex, static_cast<int>(anims.size()) - 1); i >= 0; --i) {
    engine::Tween* tween = anims[i].get();
    if (!tween) {
      if (i == 0) {
        DoAfterClose();
        return;
      }
      continue;
    }
    // The maximum grows along the walk and the routine for index 0 waits for it. Durations 0.2,
    // 0.5, 0.3 without delays give 0.3, 0.5, 0.5 from last to first, so the longest tween has time
    // to finish.
    duration = std::max(duration, tween->duration + tween->delay);
    // A routine refused (the dialog's branch is hidden) cannot wait; the close then completes now.
    if (!StartRoutine(CloseTweenRoutine(run_, i, duration))) DoAfterClose();
    return;
  }
}

Routine UIDialog::CloseTweenRoutine(int run, int index, float wait) {
  if (engine::Tween* tween = anims[index].get()) {
    tween->SetEnabled(true);
    tween->PlayReverse();
  }
  co_await engine::NextFrame();
  if (!RunCurrent(run)) co_return;
  if (index - 1 >= 0) {
    OneByOneCloseAnim(index - 1);
    co_return;
  }
  co_await engine::Seconds(wait);
  if (!RunCurrent(run)) co_return;
  DoAfterClose();
}

void UIDialog::DoAfterClose() {
  // The son takes precedence over the parent, and either is shown while this node is still active.
  // Hiding comes last, after the callback and the hook.
  if (sonDialog) {
    sonDialog->Show(true);
  } else if (parentDialog) {
    parentDialog->Show(true);
  }
  RunOnce(afterCloseCallback);
  duration = 0;
  AfterClose();
  closing_ = false;
  node()->SetActive(false);
}

void UIDialog::DoClose() {
  if (!HasFloatSon()) Close(true);
}

// Jumping.

void UIDialog::DoJumpTo(UIDialog* targetdialog) {
  // The reference is captured instead of the raw pointer, so a target destroyed while the tweens
  // are waited for is skipped.
  engine::Ref<UIDialog> target(targetdialog);
  JumpToCallback = [target] {
    if (target) target->Show(true);
  };
  CloseToJump(true);
}

void UIDialog::CloseToJump(bool playAnim) {
  // A jump has no IsShow or closing_ test, so it also takes over from a close already under way.
  // It runs neither the before-close steps nor the after-close callback, and shows no son or
  // parent.
  closing_ = true;
  BeginRun();
  FinishPendingShow();
  if (!closing_) return;  // shown again by a hook of that show
  if (playAnim && !anims.empty()) {
    OneByOneCloseToJumpAnim(static_cast<int>(anims.size()) - 1);
  } else {
    DoCloseToJump();
  }
}

void UIDialog::OneByOneCloseToJumpAnim(int currentIndex) {
  if (anims.empty() || currentIndex < 0) return;
  for (int i = std::min(currentIndex, static_cast<int>(anims.size()) - 1); i >= 0; --i) {
    engine::Tween* tween = anims[i].get();
    if (!tween) {
      if (i == 0) {
        DoCloseToJump();
        return;
      }
      continue;
    }
    if (!StartRoutine(CloseToJumpTweenRoutine(run_, i, tween->duration))) DoCloseToJump();
    return;
  }
}

Routine UIDialog::CloseToJumpTweenRoutine(int run, int index, float wait) {
  // Unlike the close walk, this one plays no tween and waits for each duration in turn: 0.2 and
  // 0.3 take 0.5 s in total.
  co_await engine::Seconds(wait);
  if (!RunCurrent(run)) co_return;
  if (index - 1 < 0) {
    DoCloseToJump();
  } else {
    OneByOneCloseToJumpAnim(index - 1);
  }
}

void UIDialog::DoCloseToJump() {
  // The target is shown first, then the after-jump callback runs, and this dialog is hidden last.
  RunOnce(JumpToCallback);
  RunOnce(afterJumpToCallback);
  AfterClose();
  closing_ = false;
  node()->SetActive(false);
}

// Timed helpers.

Routine UIDialog::WaitThen(float seconds, Callback afterPlay) {
  // The callback is a by-value parameter, so it lives in the coroutine's frame across the wait.
  // There is no run check: a newer show or close does not cancel it by number.
  co_await engine::Seconds(seconds);
  if (afterPlay) afterPlay();
}

void UIDialog::PlayShowAnimation(engine::Tween* anim, Callback afterPlay) {
  // With a null tween nothing is started and afterPlay is not called.
  if (anim) StartRoutine(WaitThen(anim->duration, std::move(afterPlay)));
}

void UIDialog::PlayHideAnimation(engine::Tween* anim, Callback afterPlay) {
  if (anim) StartRoutine(WaitThen(anim->duration, std::move(afterPlay)));
}

void UIDialog::PalyAnimation(engine::Tween* anim, Callback afterPlay) {
  if (anim) StartRoutine(WaitThen(anim->duration, std::move(afterPlay)));
}

void UIDialog::OnDisable() {
  // A closing_ left set would make Close return early after a later activation that did not go
  // through Show.
  closing_ = false;
  beforeShowHookDue_ = afterShowStepDue_ = afterShowHookDue_ = false;
  BeginRun();
}

// The back key.

void UIDialog::LateUpdate() {
  if (!DialogPlatform::IsAndroid()) return;
  // Only the top layer of all canvases (the services' and a full-screen ad's over the game's) gets it.
  if (!engine::BackKeyLayer::IsFor(this)) return;
  DoClose();
}

bool UIDialog::TakesBackKey() const {
  if (!BlocksBackKey() || !IsShow() || closing_) return false;
  // A float registered over this dialog is over it, wherever it is drawn: the press is the float's.
  for (const auto& floatson : floatSonDialog) {
    if (floatson) return false;
  }
  return true;
}

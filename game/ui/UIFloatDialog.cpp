#include "game/ui/UIFloatDialog.h"

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "game/ui/DialogHost.h"

void UIFloatDialog::MakeRelationship() {
  DialogHost* control = DialogHost::gDialogHost;
  if (!control) return;
  UIDialog* top = control->mCurrentTopDialog.get();
  // Shown again while on top, it must not float over itself (it could then never take the back key).
  if (top && top != this) {
    engine::Log::Info("UIControl.gUIControl.mCurrentTopDialog = " + top->ToString());
    top->SignInFloatSonDialog(this);
  }
  control->mCurrentTopDialog = this;
}

void UIFloatDialog::Show(bool playAnim) {
  FillContent();
  node()->SetActive(true);
  node()->SetAsLastSibling();
  ShowSteps(playAnim);
}

void UIFloatDialog::Close(bool playAnim) {
  // Its close ends in destruction; a second one would only repeat the callbacks and hooks.
  if (closing_) return;
  closing_ = true;
  BeginRun();
  FinishPendingShow();
  if (!closing_) return;  // shown again by a hook of that show
  if (UIDialog* parent = floatParentDialog.get()) {
    if (DialogHost* control = DialogHost::gDialogHost) control->mCurrentTopDialog = parent;
    parent->SignOutFloatSonDialog(this);
  }
  DoBeforeClose();
  CloseSteps(playAnim);
}

void UIFloatDialog::DoAfterClose() {
  RunOnce(afterCloseCallback);
  AfterClose();
  node()->Destroy();
}

void UIFloatDialog::DoJumpTo(UIDialog* targetdialog) {
  CloseFloatBrotherDialogToJump(targetdialog);
}

void UIFloatDialog::CloseFloatBrotherDialogToJump(UIDialog* targetdialog) {
  UIDialog* parent = floatParentDialog.get();
  if (!parent) return;
  engine::Ref<UIDialog> parentRef(parent), target(targetdialog);
  JumpToCallback = [parentRef, target] {
    if (parentRef) parentRef->DoJumpTo(target.get());
  };
  // Each brother leaves the parent's list as it closes: walk a copy, from the last to the first.
  const auto brothers = parent->floatSonDialog;
  bool selfListed = false;
  for (int i = static_cast<int>(brothers.size()) - 1; i >= 0; --i) {
    UIFloatDialog* brother = brothers[i].get();
    if (!brother) continue;
    if (brother == this) selfListed = true;
    brother->CloseToJump(brother == this);
  }
  // Not (or no longer) in the parent's list: it still has to close for the parent to jump.
  if (!selfListed) CloseToJump(true);
}

void UIFloatDialog::DoCloseToJump() {
  if (UIDialog* parent = floatParentDialog.get()) parent->SignOutFloatSonDialog(this);
  RunOnce(JumpToCallback);
  RunOnce(afterJumpToCallback);
  AfterClose();
  node()->Destroy();
}

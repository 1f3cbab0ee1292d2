// A float dialog: a small pop-up made from a template when needed (`UIDialog::Create`), registered over
// whichever dialog is on top when it shows, moved in front of its siblings, and destroyed when it closes
// or jumps. Its jump closes its brother floats at once and then makes the dialog under them jump. Owned by
// its node; the screen controller keeps a reference that reads as absent once it is destroyed.
// Main thread only.
#pragma once

#include "game/ui/UIDialog.h"

class UIFloatDialog : public UIDialog {
  ENGINE_COMPONENT(UIFloatDialog, "UIFloatDialog")

 public:
  // The dialog this one floats over; set when it registers there; never cleared.
  engine::Ref<UIDialog> floatParentDialog;

  void SignInFloatParentDialog(UIDialog* parent) { floatParentDialog = parent; }

  void MakeRelationship() override;
  void Show(bool playAnim) override;
  void Close(bool playAnim) override;
  void DoAfterClose() override;
  void DoJumpTo(UIDialog* targetdialog) override;
  void DoCloseToJump() override;
  void CloseFloatBrotherDialogToJump(UIDialog* targetdialog);
};

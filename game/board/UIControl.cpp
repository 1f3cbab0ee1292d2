/*
 * Keeps the shared pointer on the controller that woke last; a departing instance clears only its
 * own registration.
 */
#include "game/board/UIControl.h"

#include "game/ui/UIDialog.h"

UIControl* UIControl::gUIControl = nullptr;

UIControl::~UIControl() {
  if (gUIControl == this) gUIControl = nullptr;
}

void UIControl::Awake() {
  gUIControl = this;
}

void UIControl::OnDestroy() {
  if (gUIControl == this) gUIControl = nullptr;
}

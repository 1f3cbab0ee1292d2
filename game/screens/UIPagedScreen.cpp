/*
 * Holds the star text, options and closing code of the paged screens, reading the star total and
 * the dialog count from the controller.
 */
#include "game/screens/UIPagedScreen.h"

#include "engine/scene/FieldBinder.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/ui/UIScrollRectController.h"

void UIPagedScreen::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mStarNum", mStarNum);
  b.Component("mScrollController", mScrollController);
}

void UIPagedScreen::Option() {
  screens::PlayClick();
  if (UIControl* control = UIControl::gUIControl) control->ShowOption();
}

void UIPagedScreen::UpdateStarNum() {
  if (UIControl* control = UIControl::gUIControl)
    screens::SetText(mStarNum, std::to_string(control->GetPresentStar()));
}

void UIPagedScreen::DoClose() {
  UIControl* control = UIControl::gUIControl;
  // The count includes this screen, so with the options open over it the count is 2 and the close
  // is ignored without a sound. A missing controller also blocks the close.
  if (!control || control->CountActiveDialogs() != 1) return;
  screens::PlayClick();
  Close(true);
}

bool UIPagedScreen::OnUIEvent(std::string_view name) {
  if (name == "Option")
    Option();
  else if (name == "DoClose")
    DoClose();
  else
    return false;
  return true;
}

/*
 * Shows a short banner that ends by button or by timer. SetDesc writes the message and BeforeShow
 * only the button label, so the text can be set before the banner is shown. AfterShow starts the
 * wait, so the two seconds count from the show.
 */
#include "game/screens/UITipTop.h"

#include "engine/scene/FieldBinder.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/ui/ShownText.h"

void UITipTop::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mDesc", mDesc);
  b.Node("mBtnTxt", mBtnTxt);
}

void UITipTop::SetDesc(const std::string& modename) {
  screens::SetText(mDesc, ShownText::Cut(modename) + "! Open Up!");
}

void UITipTop::BeforeShow() {
  UIControl* control = UIControl::gUIControl;
  // A missing control counts as not being in the rotate mode, so the label is then Play.
  const bool rotate = control && control->gameMode == Define::GameMode::rotate;
  screens::SetText(mBtnTxt, rotate ? "OK" : "Play");
}

void UITipTop::AfterShow() {
  StartRoutine(CloseLater());
}

engine::Routine UITipTop::CloseLater() {
  co_await engine::Seconds(kShowSeconds);
  Close(true);
}

// The button only closes the banner, whichever label it carries.
void UITipTop::GoToBtn() {
  screens::PlayClick();
  Close(true);
}

bool UITipTop::OnUIEvent(std::string_view name) {
  if (name != "GoToBtn") return false;
  GoToBtn();
  return true;
}

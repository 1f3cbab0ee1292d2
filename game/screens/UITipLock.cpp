/*
 * Writes the number of missing stars into the notice before each show and closes it on "OkBtn".
 */
#include "game/screens/UITipLock.h"

#include "engine/scene/FieldBinder.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"

void UITipLock::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mDesc", mDesc);
}

void UITipLock::BeforeShow() {
  UIControl* control = UIControl::gUIControl;
  const int stars = control ? control->GetPresentStar() : 0;
  // With 12 stars the text asks for 18 more; without a controller it asks for 30.
  screens::SetText(mDesc, "You need " + std::to_string(30 - stars) + " stars more to unlock Rotate Mode!");
}

bool UITipLock::OnUIEvent(std::string_view name) {
  if (name != "OkBtn") return false;
  screens::PlayClick();
  Close(true);
  return true;
}

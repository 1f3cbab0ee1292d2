/*
 * Routes the template's "OkBtn" event to OkBtn and reports other names as not handled.
 */
#include "game/screens/UIMessageTip.h"

#include "game/screens/ScreenHelpers.h"

void UIMessageTip::OkBtn() {
  screens::PlayClick();
  Close(true);
}

bool UIMessageTip::OnUIEvent(std::string_view name) {
  if (name != "OkBtn") return false;
  OkBtn();
  return true;
}

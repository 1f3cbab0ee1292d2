// The base of the plain message tips: a text authored on the template and a button ("OkBtn") that
// plays the click sound and closes the tip; the back key closes it too. Ordinary dialogs held by the
// screen controller. Main thread.
#pragma once

#include "game/ui/UIDialog.h"

class UIMessageTip : public UIDialog {
  ENGINE_COMPONENT(UIMessageTip, "UIMessageTip")

 public:
  void OkBtn();

 protected:
  bool OnUIEvent(std::string_view name) override;
};

// The shuffle's confirmation dialog: Yes closes it and re-deals the faces on the board, No just closes.
// An ordinary dialog held by the screen controller. Main thread.
#pragma once

#include "game/ui/UIDialog.h"

class UIShuffle : public UIDialog {
  ENGINE_COMPONENT(UIShuffle, "UIShuffle")

 public:
  void Yes();
  void No();

 protected:
  bool OnUIEvent(std::string_view name) override;
};

// The theme dialog: the theme part of the options on its own (three themes, the chosen one marked); no
// flow opens it. An ordinary dialog held by the screen controller. Main thread.
#pragma once

#include <array>

#include "game/screens/UIMessageTip.h"

class UITipTheme : public UIMessageTip {
  ENGINE_COMPONENT(UITipTheme, "UITipTheme")

 public:
  std::array<engine::Ref<engine::Node>, 3> mIsOn;

  void ThemeOne();
  void ThemeTow();
  void ThemeThree();
  void UpdateState(int index);

  void Bind(engine::FieldBinder& binder) override;

 protected:
  void BeforeShow() override;
  bool OnUIEvent(std::string_view name) override;
};

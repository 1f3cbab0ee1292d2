// The theme dialog: the theme part of the options on its own (an entry per tile theme, the chosen one
// marked); no flow opens it. An ordinary dialog held by the screen controller. Main thread.
#pragma once

#include "game/screens/ThemeMarks.h"
#include "game/screens/UIMessageTip.h"

class UITipTheme : public UIMessageTip {
  ENGINE_COMPONENT(UITipTheme, "UITipTheme")

 public:
  screens::ThemeNodes mIsOn;
  engine::Ref<engine::Node> themeRow;  // where the theme entries are built

  void ThemeOne();
  void ThemeTow();
  void ThemeThree();
  void ChooseTheme(int index);  // a theme entry's click: click sound, then UpdateState(index)
  void UpdateState(int index);

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

 protected:
  void BeforeShow() override;
  bool OnUIEvent(std::string_view name) override;
};

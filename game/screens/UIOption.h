// The options dialog: sound and music switches and the choice of a tile theme (one entry with its preview
// per row of the theme table). A chosen theme is stored at once; a running board is redrawn in it when the
// dialog closes. Opens over the home, mode, level and game screens. An ordinary dialog held by the screen
// controller. Main thread.
#pragma once

#include "game/screens/ThemeMarks.h"
#include "game/ui/UIDialog.h"

class UIOption : public UIDialog {
  ENGINE_COMPONENT(UIOption, "UIOption")

 public:
  screens::ThemeNodes mThemeImg;
  engine::Ref<engine::Node> ToggleSound;
  engine::Ref<engine::Node> ToggleMusic;
  engine::Ref<engine::Node> mTheme;
  screens::ThemeNodes mIsOn;
  engine::Ref<engine::Node> themeRow;  // where the theme entries are built
  int mThemeIndex = 1;

  void ThemeOne();
  void ThemeTow();
  void ThemeThree();
  void ChooseTheme(int index);  // a theme entry's click: click sound, then UpdateState(index)
  void UpdateState(int index);
  void UpdateThemeImg();
  void ClickToggleSound(bool isOn);
  void ClickToggleMusic(bool isOn);
  void SelectTheme();
  void FBShare();
  void UpdateBtnState() {}
  void DoClose() override;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void Start() override;

 protected:
  void BeforeShow() override;
  void AfterShow() override;
  bool OnUIEvent(std::string_view name) override;
};

// The options dialog: sound and music switches and the choice of one of three tile themes with their
// previews. A chosen theme is stored at once; a running board is redrawn in it when the dialog closes.
// Opens over the home, mode, level and game screens. An ordinary dialog held by the screen controller.
// Main thread.
#pragma once

#include <array>

#include "game/ui/UIDialog.h"

class UIOption : public UIDialog {
  ENGINE_COMPONENT(UIOption, "UIOption")

 public:
  std::array<engine::Ref<engine::Node>, 3> mThemeImg;
  engine::Ref<engine::Node> ToggleSound;
  engine::Ref<engine::Node> ToggleMusic;
  engine::Ref<engine::Node> mTheme;
  std::array<engine::Ref<engine::Node>, 3> mIsOn;
  int mThemeIndex = 1;

  void ThemeOne();
  void ThemeTow();
  void ThemeThree();
  void UpdateState(int index);
  void UpdateThemeImg();
  void ClickToggleSound(bool isOn);
  void ClickToggleMusic(bool isOn);
  void SelectTheme();
  void FBShare();
  void UpdateBtnState() {}
  void DoClose() override;

  void Bind(engine::FieldBinder& binder) override;
  void Start() override;

 protected:
  void BeforeShow() override;
  void AfterShow() override;
  bool OnUIEvent(std::string_view name) override;
};

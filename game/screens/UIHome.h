// The home screen: play, daily, trophy, options and video buttons, the achievement badge and the daily
// marker. It notices the day change (login streak, login gift, the day's daily tasks) and, on the second
// visit of a day, reminds the player of an unplayed daily challenge. An ordinary dialog held by the
// screen controller. Main thread.
#pragma once

#include <vector>

#include "engine/routine/Routine.h"
#include "game/ui/UIDialog.h"

class UIHome : public UIDialog {
  ENGINE_COMPONENT(UIHome, "UIHome")

 public:
  static constexpr float kReminderDelay = 1.1f;

  engine::Ref<engine::Node> uiNewModeBtn;
  engine::Ref<engine::Node> mAchievementNumText;
  engine::Ref<engine::Node> mAchievementNumObj;
  bool mCanClick = true;
  engine::Ref<engine::Node> dailyState;

  void UpdateAchievementData(int numTip);
  // The decoration tiles (each with a "Body" and a "Face" image) drawn in the stored tile theme, each
  // keeping its face: the same place in the new theme's faces.
  engine::Ref<engine::Node> mDecorationTiles;
  void ShowTheme();

  // Buttons.
  void Play();
  void DailyTask();
  void OnNewModeBtn();
  void ShowTrophy();
  void Option();
  void WatchAds();
  void DoClose() override;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

 protected:
  void BeforeShow() override;
  void AfterShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  // The screen that Play or Daily leads to, unless a redirect is forced.
  void GoTo(UIDialog* next);
  engine::Routine ReminderRoutine();
  std::vector<int> decorationFaces_;  // each decoration tile's face, as its place in a theme's faces
};

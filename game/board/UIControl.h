// The screen controller of the main scene, reached through `gUIControl`: it holds the dialogs and knows
// what is being played. This is its first slice: the class-wide instance (set when it wakes, cleared when
// it is destroyed) and the current top dialog that the dialog framework keeps up to date. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"

class UIDialog;
class UIGame;
// Daily challenge and achievements.
class UIAchievement;
class UIDaily;
class UIDailyChallenge;
class UITipAchievement;
class UITipDailyNoPlay;
class UITipGetGift;
class UITipTopNewAchievement;
struct DataGameLevelSave;

class UIControl : public engine::Component {
  ENGINE_COMPONENT(UIControl, "UIControl")

 public:
  // The controller of the running scene; null when none is awake.
  static UIControl* gUIControl;

  // The dialog on top; written by the dialog framework.
  engine::Ref<UIDialog> mCurrentTopDialog;

  // What is being played: the mode (a record of the progress store, or a daily difficulty's own
  // record), the level id 1..60 (1..124 for a daily game) and the kind of game.
  DataGameModeSave* mPresentMode = nullptr;
  int mPresentLevelId = 1;
  Define::GameMode gameMode = Define::GameMode::normal;

  // Dialogs the board and play reach.
  engine::Ref<UIGame> uiGame;
  engine::Ref<UIDialog> uiShuffle;
  engine::Ref<UIDialog> uiTipVideoAddHints;

  ~UIControl() override;
  void Awake() override;
  void OnDestroy() override;

  // ---- Daily challenge and achievements (defined in UIControlDaily.cpp) ----
  engine::Ref<UIDailyChallenge> uiDailyChallenge;
  engine::Ref<UIDaily> uiDaily;
  engine::Ref<UIAchievement> uiAchievement;
  engine::Ref<UITipAchievement> uiTipAchievement;
  engine::Ref<UITipTopNewAchievement> uiTipTopNewAchievement;
  // Float dialogs: empty until made, absent again once closed.
  engine::Ref<UITipDailyNoPlay> uiTipDailyNoPlay;
  engine::Ref<UITipGetGift> uiTipGetGift;
  engine::Ref<UITipGetGift> uiTipGetGiftAchievement;
  // The tips the calendar's video path checks and opens.
  engine::Ref<UIDialog> uiTipVideoUnavailable;
  engine::Ref<UIDialog> uiTipVideoOpen;
  // The older daily screen's already-solved tip.
  engine::Ref<UIDialog> uiTipSolved;
  // Where run-time dialogs are placed; this controller's node when unset.
  engine::Ref<engine::Node> canvas;
  // The daily task being played: one of the profile's three tasks, set by the daily screens.
  DataGameLevelSave* mDailyLevel = nullptr;
  // The home screen's Daily action (open the calendar as its son); the reminder runs it.
  std::function<void()> homeDailyTask;
  // The home screen's badge of achievements waiting to be claimed.
  std::function<void(int)> homeAchievementBadge;

  void ShowAchievement(UIDialog* parentDialog = nullptr, bool playAni = true, bool last = false,
                       std::function<void()> callback = {});
  void ShowDaily(bool playAni = true, bool last = false, std::function<void()> callback = {});
  void ShowTipAchievement(const std::string& title, const std::string& desc, bool playAni = true,
                          bool last = false, std::function<void()> callback = {});
  void ShowTipDailyNoPlay();
  void ShowTipGetGift();
  void ShowGetGiftAchievement(int giftnum);
  void ShowTipVideoUnavailable();
  void UpdateAchievementData();
  // Runs the home screen's Daily action; without a home screen it shows the calendar itself.
  void RunHomeDailyTask();
  engine::Node* DialogCanvas();
  // ---- end of the daily challenge and achievements block ----
};

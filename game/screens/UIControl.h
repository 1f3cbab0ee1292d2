// The one screen controller of the main scene, reached through `gUIControl`: holds a reference to every
// dialog, knows what is being played (mode, level, normal or daily), counts stars and offers one show
// operation per dialog. Lives on the "Canvas" node for as long as the main scene; set when it wakes,
// started with the scene (closes every dialog, shows the home screen). Main thread.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/messenger/Messenger.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/progress/DataGameLevelSave.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"
#include "game/screens/DialogTable.h"
#include "game/shell/GameShell.h"
#include "game/ui/UIDialog.h"

class UIAchievement;
class UIDaily;
class UIDailyChallenge;
class UIDialog;
class UIGame;
class UITipAchievement;
class UITipDailyNoPlay;
class UITipTopNewAchievement;
class UIHome;
class UILevel;
class UILogin;
class UIMenu;
class UIOption;
class UIShuffle;
class UITipDailyLogin;
class UITipGetGift;
class UITipLock;
class UITipQuit;
class UITipRate;
class UITipScore;
class UITipShareUnlock;
class UITipSolved;
class UITipTop;
class UITipUnlock;
class UITipVideoAddHints;
class UITipVideoOpen;
class UITipVideoUnavailable;

// The board reaches it through its GameShell side (what is played, the game screen, the win's dialogs).
class UIControl : public engine::Component, public GameShell {
  ENGINE_COMPONENT(UIControl, "UIControl")

 public:
  using Callback = std::function<void()>;

  // The controller of the running scene; null when none is awake.
  static UIControl* gUIControl;

  // Where dialogs made at run time go (the node named "Canvas").
  engine::Ref<engine::Node> canvas;
  // Shows the first screen in place of the home screen when set before the scene starts (the
  // developer's shortcut to a level); every dialog is closed first either way.
  std::function<void(UIControl&)> firstScreen;

  // The dialogs of the scene.
  engine::Ref<UILogin> uiLogin;
  engine::Ref<UIHome> uihome;
  engine::Ref<UIMenu> uimenu;
  engine::Ref<UILevel> uilevel;
  engine::Ref<UIOption> uioption;
  engine::Ref<UITipQuit> uitipquit;
  engine::Ref<UITipScore> uitipscore;
  engine::Ref<UITipRate> uiTipRate;
  engine::Ref<UITipTop> uiTipTop;
  engine::Ref<UITipLock> uiTipLock;
  engine::Ref<UITipUnlock> uiTipUnlock;
  engine::Ref<UITipVideoUnavailable> uiTipVideoUnavailable;
  engine::Ref<UITipVideoOpen> uiTipVideoOpen;
  engine::Ref<UITipVideoAddHints> uiTipVideoAddHints;
  engine::Ref<UITipDailyLogin> uiTipDailyLogin;
  engine::Ref<UITipShareUnlock> uiTipShareUnlock;
  engine::Ref<UITipSolved> uiTipSolved;
  // The daily challenge and achievement screens.
  engine::Ref<UIDaily> uiDaily;
  engine::Ref<UIDailyChallenge> uiDailyChallenge;
  engine::Ref<UIAchievement> uiAchievement;
  engine::Ref<UITipAchievement> uiTipAchievement;
  engine::Ref<UITipTopNewAchievement> uiTipTopNewAchievement;
  // Float dialogs, made when needed; a slot counts as open while its dialog exists.
  engine::Ref<UITipGetGift> uiTipGetGift;
  engine::Ref<UITipGetGift> uiTipGetGiftReward;
  engine::Ref<UITipGetGift> uiTipGetGiftAds;
  engine::Ref<UITipGetGift> uiTipGetGiftAchievement;
  engine::Ref<UITipDailyNoPlay> uiTipDailyNoPlay;

  // The game screen (uigame), its shuffle dialog (uiShuffle) and the top dialog are the GameShell's.
  // The mode chosen on the mode screen (a daily difficulty's own record once a daily is picked), whose
  // levels the level screen shows; the screens hand the game screen a PlaySession built from it.
  DataGameModeSave* mPresentMode = nullptr;
  // The kind of game the screens are in (normal, or daily from the calendar), for the gift dialog and
  // the video flows; the game screen's own kind is its PlaySession's.
  Define::GameMode gameMode = Define::GameMode::normal;
  // The daily task being played: one of the profile's three tasks, set by the daily screens.
  DataGameLevelSave* mDailyLevel = nullptr;
  Define::DeviceType deviceType = Define::DeviceType::phone;

  // The home screen's Daily action (open the calendar as its son); the reminder runs it. Set by the
  // home screen; tests of the daily screens without a home screen set their own.
  std::function<void()> homeDailyTask;
  // Besides the home screen's own badge: an observer of the achievement count (tests, previews).
  std::function<void(int)> homeAchievementBadge;
  ~UIControl() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Show operations; playAni, last and callback are kept for the callers and not used.
  void ShowAchievement(UIDialog* parentDialog = nullptr, bool playAni = true, bool last = false,
                       Callback callback = nullptr);
  void ShowOption(bool playAni = true, bool last = false, Callback callback = nullptr) override;
  void ShowTipQuit(bool playAni = true, bool last = false, Callback callback = nullptr) override;
  void ShowTipScore(bool playAni = true, bool last = false, Callback callback = nullptr) override;
  void ShowTipRate(bool playAni = true, bool last = false, Callback callback = nullptr);
  void ShowTipGetGift();
  void ShowGetGiftReward(int giftnum);
  void ShowGetGiftAds();
  void ShowGetGiftAchievement(int giftnum);
  void ShowDaily(bool playAni = true, bool last = false, Callback callback = nullptr);
  void ShowTipVideoUnavailable(bool playAni = true, bool last = false, Callback callback = nullptr);
  void ShowTipVideoOpen(bool playAni = true, bool last = false, Callback callback = nullptr);
  void ShowTipVideoAddHints(bool playAni = true, bool last = false, Callback callback = nullptr) override;
  void ShowTipDailyLogin(bool playAni = true, bool last = false, Callback callback = nullptr);
  void ShowTipSolved(bool playAni = true, bool last = false, Callback callback = nullptr);
  void ShowMore(bool playAni = true, bool last = false, Callback callback = nullptr);
  void ShowTipAchievement(const std::string& title, const std::string& desc, bool playAni = true,
                          bool last = false, Callback callback = nullptr);
  void ShowTopNewAchievement(const std::string& name);
  void ShowTipDailyNoPlay();

  // The win's steps (GameShell).
  void ShowWinGift(int hints, Callback onClick) override;
  bool ShowWinRate(Callback onClick) override;
  void SetUnlockBanner(const std::string& modeName) override;
  void ShowUnlockBanner() override;

  // Stars within one mode (GetPresentStar, over all modes, is the GameShell's).
  int GetGameModeLevelStar(const std::string& modename);
  // Counts complete, unclaimed achievements and passes the count to the home screen's badge.
  void UpdateAchievementData();
  // Runs the home screen's Daily action; without a home screen it shows the calendar itself.
  void RunHomeDailyTask();
  // Where run-time dialogs go: `canvas`, or this controller's node when unset.
  engine::Node* DialogCanvas();

  // Dialogs shown (active in the hierarchy) under "Canvas": the back keys of the screens count them.
  int CountActiveDialogs() const override;

  // The dialog of class T that the main scene's table made (from its row's slot, its own or a named
  // member); null before it is made or when the table has no row for T.
  template <class T>
  T* Dialog() const {
    const DialogRow* row = FindDialogRow(T::kTypeName);
    return row && row->get ? static_cast<T*>(row->get(*this)) : nullptr;
  }
  // Shows that dialog; null (nothing shown) when there is none.
  template <class T>
  T* Show(bool playAnim = true) {
    T* dialog = Dialog<T>();
    if (dialog) dialog->Show(playAnim);
    return dialog;
  }
  // The slot of a table row that owns its own, by the class's name (the table's rows use it).
  engine::Ref<UIDialog>& TableSlot(std::string_view typeName) { return tableSlots_[std::string(typeName)]; }
  UIDialog* TableSlot(std::string_view typeName) const;

 private:
  void CloseAllAndShowHome();
  // Makes a gift dialog into the slot unless one is open there; null when one was open (or it failed).
  UITipGetGift* MakeGift(engine::Ref<UITipGetGift>& slot);
  // Books a gift's hints with the moment that earned them, in the caller's open store batch (a claim's)
  // or a batch of their own; the gift dialog only shows them.
  static void BookGiftHints(int hints);

  engine::ListenerId achievementListener_ = 0;
  std::map<std::string, engine::Ref<UIDialog>, std::less<>> tableSlots_;
};

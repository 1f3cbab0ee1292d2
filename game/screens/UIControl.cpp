#include "game/screens/UIControl.h"

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Clock.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Speaker.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/board/UIShuffle.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/DialogTable.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIDaily.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILogin.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UIOption.h"
#include "game/screens/UITipAchievement.h"
#include "game/screens/UITipDailyLogin.h"
#include "game/screens/UITipGetGift.h"
#include "game/screens/UITipLock.h"
#include "game/screens/UITipQuit.h"
#include "game/screens/UITipRate.h"
#include "game/screens/UITipScore.h"
#include "game/screens/UITipShareUnlock.h"
#include "game/screens/UITipSolved.h"
#include "game/screens/UITipTop.h"
#include "game/screens/UITipTopNewAchievement.h"
#include "game/screens/UITipUnlock.h"
#include "game/screens/UITipVideoAddHints.h"
#include "game/screens/UITipVideoOpen.h"
#include "game/screens/UITipVideoUnavailable.h"
#include "game/ui/UIDialog.h"
#include "game/ui/UIFloatDialog.h"

namespace {
constexpr const char* kGiftTemplate = "UITipGetGift";

// A dialog the scene does not have is skipped silently, so callers need no null check.
template <class T>
void ShowIt(const engine::Ref<T>& dialog) {
  if (T* d = dialog.get()) d->Show(true);
}
}  // namespace

UIControl* UIControl::gUIControl = nullptr;

UIControl::~UIControl() {
  if (gUIControl == this) gUIControl = nullptr;
  if (gDialogHost == this) gDialogHost = nullptr;
}

void UIControl::Awake() {
  gUIControl = this;
  gDialogHost = this;
  if (!canvas) canvas = node();
}

void UIControl::Start() {
  engine::Clock::SetTargetFrameRate(60);
  deviceType = Define::DeviceType::phone;
  gUIControl = this;
  gDialogHost = this;
  if (DataLevelCsv* levels = DataLevelCsv::Instance()) levels->Init();
  // Every dialog starts hidden; the home screen is the first one shown. A controller without a home
  // screen (the board's tools and tests) leaves its dialogs as they are.
  if (uihome) CloseAllAndShowHome();
  SoundManager::Instance();
  achievementListener_ = engine::Runtime::Current().messenger().AddListener(
      DataGameAchievement::kNewAchievementMessage,
      [this](const std::string& title) { ShowTopNewAchievement(title); });
}

void UIControl::CloseAllAndShowHome() {
  for (const DialogRow& row : MainSceneDialogs()) {
    if (UIDialog* d = row.get ? row.get(*this) : nullptr) d->Close(false);
  }
  if (firstScreen) {
    auto show = std::move(firstScreen);
    firstScreen = nullptr;
    show(*this);
    return;
  }
  ShowIt(uihome);
}

void UIControl::OnDestroy() {
  if (achievementListener_) {
    if (engine::Runtime* rt = engine::Runtime::CurrentOrNull())
      rt->messenger().RemoveListener(DataGameAchievement::kNewAchievementMessage, achievementListener_);
    achievementListener_ = 0;
  }
  if (gUIControl == this) gUIControl = nullptr;
  if (gDialogHost == this) gDialogHost = nullptr;
}

UIDialog* UIControl::TableSlot(std::string_view typeName) const {
  auto it = tableSlots_.find(typeName);
  return it == tableSlots_.end() ? nullptr : it->second.get();
}

// Show operations.

void UIControl::ShowOption(bool, bool, Callback) {
  ShowIt(uioption);
}

void UIControl::ShowTipQuit(bool, bool, Callback) {
  screens::PlayClick();
  ShowIt(uitipquit);
}

void UIControl::ShowTipScore(bool, bool, Callback) {
  screens::PlaySound("se_blockani");
  ShowIt(uitipscore);
}

void UIControl::ShowTipRate(bool, bool, Callback) {
  screens::PlaySound("se_blockani");
  ShowIt(uiTipRate);
}

// Null means either that the slot is taken or that creation failed, and callers treat both alike:
// they set no gift. On success the dialog is already stored and shown, and the caller fills in the
// amount afterwards.
UITipGetGift* UIControl::MakeGift(engine::Ref<UITipGetGift>& slot) {
  if (slot) return nullptr;  // one is open there
  UITipGetGift* gift = UIDialog::Create<UITipGetGift>(DialogCanvas(), kGiftTemplate);
  if (!gift) return nullptr;
  slot = gift;
  screens::PlaySound("se_blockani");
  gift->Show(true);
  return gift;
}

void UIControl::ShowGetGiftReward(int giftnum) {
  if (UITipGetGift* gift = MakeGift(uiTipGetGiftReward)) {
    engine::Log::Info("SSSSIX");
    gift->SetGift(Define::GiftType::hint, giftnum, UITipGetGift::kGotGiftText);
    BookGiftHints(gift->tipsNum);
  }
}

void UIControl::ShowGetGiftAds() {
  const char* line = "SSSFIVE";
  UIGame* game = uigame.get();
  if (gameMode == Define::GameMode::daily) {
    if (uiTipVideoOpen && uiTipVideoOpen->IsShow()) uiTipVideoOpen->Close(false);
    if (!game || !game->hitState) {
      // The video opened a daily game from the calendar: the calendar closes and shows the game.
      if (UIDialog* calendar = uiDailyChallenge.get(); calendar && game) {
        calendar->sonDialog = game;
        game->parentDialog = calendar;
        calendar->Close(true);
      }
      gameMode = Define::GameMode::daily;
      return;
    }
    line = "SSSFOUR";
  } else if (uiTipVideoOpen && uiTipVideoOpen->IsShow()) {
    uiTipVideoOpen->Close(false);
  }
  if (uiTipGetGiftAds) return;
  UITipGetGift* gift = UIDialog::Create<UITipGetGift>(DialogCanvas(), kGiftTemplate);
  if (!gift) return;
  uiTipGetGiftAds = gift;
  screens::PlaySound("se_blockani");
  gift->Show(true);
  engine::Log::Info(line);
  gift->SetGift(Define::GiftType::hint, 1, UITipGetGift::kGotGiftText);
  // The video was watched to its end: its hint is on file now, whatever becomes of the dialog.
  BookGiftHints(gift->tipsNum);
}

// The win's steps.

void UIControl::ShowWinGift(int hints, Callback onClick) {
  ShowTipGetGift();
  engine::Log::Info("SSSTWO");
  if (UITipGetGift* gift = uiTipGetGift.get()) {
    gift->SetGift(Define::GiftType::hint, hints, UITipGetGift::kGotGiftText);
    gift->SetClickCallback(std::move(onClick));
  }
}

bool UIControl::ShowWinRate(Callback onClick) {
  UITipRate* tip = uiTipRate.get();
  // False means nothing was shown and onClick was dropped, so the caller must go on to its next
  // step itself.
  if (!tip) return false;
  ShowTipRate();
  tip->SetClickCallback(std::move(onClick));
  return true;
}

// Only sets the text; the banner appears when ShowUnlockBanner is called, so the name should be
// set first.
void UIControl::SetUnlockBanner(const std::string& modeName) {
  if (UITipTop* top = uiTipTop.get()) top->SetDesc(modeName);
}

void UIControl::ShowUnlockBanner() {
  if (UITipTop* top = uiTipTop.get()) top->Show(true);
}

void UIControl::ShowTipVideoUnavailable(bool, bool, Callback) {
  ShowIt(uiTipVideoUnavailable);
}

void UIControl::ShowTipVideoOpen(bool, bool, Callback) {
  ShowIt(uiTipVideoOpen);
}

void UIControl::ShowTipVideoAddHints(bool, bool, Callback) {
  ShowIt(uiTipVideoAddHints);
}

void UIControl::ShowTipDailyLogin(bool, bool, Callback) {
  UITipDailyLogin* tip = uiTipDailyLogin.get();
  if (!tip) return;
  tip->Show(true);
  DataGameUser* user = DataGameUser::Instance();
  // The number of consecutive logins is set after the tip is shown, and is 0 when there is no user
  // data.
  tip->SetDate(user ? user->GetContinuouseLoginTimes() : 0);
}

void UIControl::ShowTipSolved(bool, bool, Callback) {
  ShowIt(uiTipSolved);
}

void UIControl::ShowMore(bool, bool, Callback) {}

void UIControl::ShowTopNewAchievement(const std::string& name) {
  // Recounts the complete, unclaimed quests so that the home badge follows the new achievement.
  // The title goes only to the log; no dialog opens here.
  UpdateAchievementData();
  engine::Log::Info("It will showTopNewAchievement:" + name);
}

// Stars and badges.

int UIControl::GetGameModeLevelStar(const std::string& modename) {
  DataGameProgress* progress = DataGameProgress::Instance();
  DataGameModeSave* mode = progress ? progress->GetGameModeData(modename) : nullptr;
  // An unknown mode, or no progress data, counts as zero stars.
  if (!mode) return 0;
  int stars = 0;
  // Each finished level adds one star, since the comparison adds 1 or 0: finished, unlocked,
  // finished gives 2.
  for (const DataGameLevelSave& level : mode->levels)
    stars += level.levelState == Define::LevelState::isFinish;
  return stars;
}

int UIControl::CountActiveDialogs() const {
  engine::Node* root = canvas.get();
  // With the canvas missing or inactive nothing under it can be visible, so the search is skipped.
  if (!root || !root->activeInHierarchy()) return 0;
  std::vector<UIDialog*> dialogs;
  root->GetComponentsInChildren<UIDialog>(dialogs);
  int count = 0;
  // A dialog on its way out (its close under way) no longer counts: the quit tip closes with its
  // animation and then asks the game screen to leave.
  for (UIDialog* d : dialogs) count += d->node()->activeInHierarchy() && !d->IsClosing();
  return count;
}

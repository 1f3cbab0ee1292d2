#include "game/screens/UIHome.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/FieldBinder.h"
#include "engine/store/RecordStore.h"
#include "game/audio/Speaker.h"
#include "game/board/DailyBridge.h"
#include "game/board/ThemeFaces.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DailyLoginGift.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UITipVideoOpen.h"
#include "game/screens/UITipVideoUnavailable.h"
#include "game/themes/TileThemeTable.h"

namespace {
// Decodes %XX escapes (and '+' as a blank, as URL decoding does); a broken escape is kept as written.
std::string PercentDecode(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    // Both digits must exist and be hexadecimal before std::stoi sees them, so it cannot throw.
    // "a%20b+c" becomes "a b c"; in "50%" or "%4" too few characters follow, so the percent sign
    // is copied as it stands. The casts matter because std::isxdigit is undefined for negative
    // char values.
    if (c == '%' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(c == '+' ? ' ' : c);
    }
  }
  return out;
}

bool TodayIsWon() {
  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  // The lookup takes month and day only; the year is not part of the question.
  return DailyBridge::Get().GetStateByDateTime(now.month, now.day) == 1;
}
}  // namespace

void UIHome::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("uiNewModeBtn", uiNewModeBtn);
  b.Node("mAchievementNumText", mAchievementNumText);
  b.Node("mAchievementNumObj", mAchievementNumObj);
  b.Node("dailyState", dailyState);
  b.Node("mDecorationTiles", mDecorationTiles);
  b.Value("mCanClick", mCanClick);
}

void UIHome::Awake() {
  UIDialog::Awake();
  // The daily reminder's button leads where the home screen's Daily button does.
  if (UIControl* control = UIControl::gUIControl) control->homeDailyTask = [this] { DailyTask(); };
  // The template draws the tiles in the first theme; which face each shows is kept by its place.
  if (engine::Node* row = mDecorationTiles.get()) {
    for (size_t i = 0; i < row->childCount(); ++i) {
      engine::Node* face = row->child(i)->Find("Face");
      int index = -1;
      for (int theme = 1; theme <= TileThemeTable::kCount && index < 0 && face && face->image; ++theme) {
        const auto& faces = ThemeFaces::Faces(theme);
        const auto it = std::find(faces.begin(), faces.end(), face->image->sprite);
        if (it != faces.end()) index = static_cast<int>(it - faces.begin());
      }
      decorationFaces_.push_back(index);
    }
  }
  ShowTheme();
}

void UIHome::ShowTheme() {
  engine::Node* row = mDecorationTiles.get();
  if (!row) return;
  DataGameUser* user = DataGameUser::Instance();
  const int theme = user ? user->GetDataGameUser().Theme : 1;
  const auto& faces = ThemeFaces::Faces(theme);
  if (faces.empty()) return;  // a theme without pictures: the tiles stay as they are
  for (size_t i = 0; i < row->childCount() && i < decorationFaces_.size(); ++i) {
    engine::Node* tile = row->child(i);
    if (engine::Node* body = tile->Find("Body"); body && body->image)
      body->image->sprite = ThemeFaces::Body(theme);
    const int index = decorationFaces_[i];
    engine::Node* face = tile->Find("Face");
    if (face && face->image && index >= 0 && index < static_cast<int>(faces.size()))
      face->image->sprite = faces[static_cast<size_t>(index)];
  }
}

void UIHome::UpdateAchievementData(int numTip) {
  screens::SetText(mAchievementNumText, std::to_string(numTip));
  // The badge disappears at zero instead of showing a 0.
  screens::SetShown(mAchievementNumObj, numTip != 0);
}

void UIHome::BeforeShow() {
  if (Speaker* s = Speaker::Instance()) s->PlayMusicPlay();
  UIControl* control = UIControl::gUIControl;
  if (control) control->UpdateAchievementData();
  ServicesPort::Get().ShowBanner();
  if (control) control->gameMode = Define::GameMode::normal;
  const bool won = TodayIsWon();
  screens::SetShown(dailyState, !won);
  DataGameUser* user = DataGameUser::Instance();
  if (!user) return;
  const int today = engine::LocalClock::Shared().Now().day;
  if (today != user->GetDataGameUser().loginTime) return;  // a new day: the after-show step handles it
  user->SetEnterHomeTimes(1);
  if (user->GetEnterHomeTimes() == 2 && !won) StartRoutine(ReminderRoutine());
}

engine::Routine UIHome::ReminderRoutine() {
  co_await engine::Seconds(kReminderDelay);
  if (UIControl* control = UIControl::gUIControl) control->ShowTipDailyNoPlay();
}

void UIHome::AfterShow() {
  DataGameUser* user = DataGameUser::Instance();
  const int today = engine::LocalClock::Shared().Now().day;
  if (!user || today == user->GetDataGameUser().loginTime) {
    ServicesPort::Get().ShowSwitchMenuVideo();
    return;
  }
  // The new day is one moment on file: the login day, the streak, the day's gift and the new daily
  // tasks are committed together, so a kill while the gift shows neither loses the gift nor gives it twice.
  auto batch = engine::RecordStore::Batch();
  user->SetEnterHomeTimes(0);
  user->SetEnterHomeTimes(1);
  mCanClick = false;
  user->SetUserLoginTime();
  DailyLoginGift::Grant(user->GetContinuouseLoginTimes());
  if (UIControl* control = UIControl::gUIControl) control->ShowTipDailyLogin();
  mCanClick = true;
  user->FinishDailyTimesPlus();
  const int id = user->GetDataGameUser().finishDailyTimes;
  user->SetUserEasyDailyTask(DataGameLevelSave(id, Define::LevelState::unLock));
  user->SetUserNormalDailyTask(DataGameLevelSave(id, Define::LevelState::unLock));
  user->SetUserHardDailyTask(DataGameLevelSave(id, Define::LevelState::unLock));
}

void UIHome::GoTo(UIDialog* next) {
  const bool redirect = ServicesPort::Get().IsForceRedirect();
  engine::Log::Info(std::string("Play isRedirect: ") + screens::BoolText(redirect));
  if (redirect) {
    OnNewModeBtn();
    return;
  }
  if (!next) return;
  SetSonDialog(next);
  Close(true);
}

void UIHome::Play() {
  if (!mCanClick) return;
  screens::PlayClick();
  UIControl* control = UIControl::gUIControl;
  if (!control) return;
  control->gameMode = Define::GameMode::normal;
  GoTo(control->uimenu.get());
}

void UIHome::DailyTask() {
  if (!mCanClick) return;
  screens::PlayClick();
  UIControl* control = UIControl::gUIControl;
  if (!control) return;
  control->gameMode = Define::GameMode::daily;
  // The calendar opens on today's month, whatever month was looked at last.
  if (UIDailyChallenge* daily = control->uiDailyChallenge.get()) daily->OpenOnToday();
  GoTo(control->uiDailyChallenge.get());
}

void UIHome::OnNewModeBtn() {
  const std::string url = ServicesPort::Get().GetRedirectUrl();
  if (url.empty()) return;
  engine::LinkOpener::Open(PercentDecode(url));
}

void UIHome::ShowTrophy() {
  if (!mCanClick) return;
  screens::PlayClick();
  UIControl* control = UIControl::gUIControl;
  if (!control || !control->uiAchievement) return;
  SetSonDialog(control->uiAchievement.get());
  Close(true);
}

void UIHome::Option() {
  if (!mCanClick) return;
  screens::PlayClick();
  if (UIControl* control = UIControl::gUIControl) control->ShowOption();
}

void UIHome::WatchAds() {
  screens::PlayClick();
  UIControl* control = UIControl::gUIControl;
  if (!control) return;
  control->gameMode = Define::GameMode::normal;
  if (UIGame* game = control->uigame.get()) game->hitState = false;
  ServicesPort& ads = ServicesPort::Get();
  if (ads.canWatchVideo()) {
    if (control->uiTipVideoOpen && control->uiTipVideoOpen->IsShow()) return;
    engine::Log::Info("AdSdk.Instance.canWatchVideo: True");
    // The video the player asked for pays one hint through the gift dialog, once it was watched through.
    ads.ShowRewardedVideo([] {
      if (UIControl* shown = UIControl::gUIControl) shown->ShowGetGiftAds();
    });
  } else {
    if (control->uiTipVideoUnavailable && control->uiTipVideoUnavailable->IsShow()) return;
    control->ShowTipVideoUnavailable();
    engine::Log::Info("AdSdk.Instance.canWatchVideo: False");
  }
}

void UIHome::DoClose() {
  // A quit window already showing takes this press: it closes, and no second one is made.
  if (ServicesPort::Get().CloseQuit()) return;
  UIControl* control = UIControl::gUIControl;
  if (mCanClick && control && control->CountActiveDialogs() == 1) ServicesPort::Get().ShowQuit();
}

bool UIHome::OnUIEvent(std::string_view name) {
  if (name == "Play")
    Play();
  else if (name == "DailyTask")
    DailyTask();
  else if (name == "OnNewModeBtn")
    OnNewModeBtn();
  else if (name == "ShowTrophy")
    ShowTrophy();
  else if (name == "Option")
    Option();
  else if (name == "WatchAds")
    WatchAds();
  else
    return false;
  // True means the name was recognised, even if the handler ignored the press because mCanClick
  // was false.
  return true;
}

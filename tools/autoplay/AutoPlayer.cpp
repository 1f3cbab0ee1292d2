#include "tools/autoplay/AutoPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "engine/adnet/AdSimulator.h"
#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/remote/RemoteSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingletonRegistry.h"
#include "engine/scene/UIEvents.h"
#include "engine/store/PlayerPrefs.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/board/UIShuffle.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DailyLoginGift.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/MainScene.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UITipDailyLogin.h"
#include "game/screens/UITipDailyNoPlay.h"
#include "game/screens/UITipGetGift.h"
#include "game/screens/UITipRate.h"
#include "game/screens/UITipScore.h"
#include "game/screens/UITipVideoAddHints.h"
#include "game/screens/UITipVideoUnavailable.h"
#include "services/ads/AdSdk.h"
#include "services/ads/InterstitalController.h"
#include "services/ads/NetworkAdapters.h"
#include "services/ads/WatchDog.h"
#include "services/core/PubSub.h"
#include "services/core/ServicesEndpoints.h"
#include "tools/ToolCommand.h"

namespace tools::autoplay {
namespace {

constexpr int kLevelsPerMode = 60;
constexpr int kDailyLevels = 124;
constexpr int kKeptLines = 5;
// A run that keeps going wrong is stopped rather than left to time out level after level.
constexpr int kMaxFailures = 20;
// Bounds on the waits, in simulated seconds; the game's own steps take a small part of each.
constexpr double kScreenWait = 10;
constexpr double kBoardWait = 20;
constexpr double kWinWait = 15;
// Presses while waiting for a screen are repeated only now and then, so a press is not repeated while
// the screen it asked for is still opening. The game screen's back key hides the board first, and a
// second press starts that hide again, so it waits longer.
constexpr double kGameBackEvery = 2;
// With ads a screen may wait behind the win's ad moment (its guard) and the ad it brings (its countdown
// and self-close); a video asked for takes its load, its length and its self-close.
constexpr double kAdAllowance = 30;
constexpr double kVideoWait = 60;
// The services server answers in real time while the run's clock races ahead: at the start the game is
// held still until the gate and the ads' settings have answered, for at most this long in real time.
constexpr std::chrono::milliseconds kNetworkSettle{3000};

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-autoplay-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

bool OnBoard(const UIGame& game, const UIMahjong* t) {
  return std::find(game.uiMjList.begin(), game.uiMjList.end(), t) != game.uiMjList.end();
}

}  // namespace

AutoPlayer::AutoPlayer(AutoplayOptions options) : options_(std::move(options)), adRandom_(options_.seed) {
  dt_ = 1.0 / std::max(1, options_.fps);
}

AutoPlayer::~AutoPlayer() {
  Shut();
}

std::uint64_t AutoPlayer::LevelSeed(std::uint64_t seed, bool daily, int chapter, int level) {
  return SplitMix(seed ^ SplitMix(static_cast<std::uint64_t>(OverallNumber(daily, chapter, level))));
}

int AutoPlayer::OverallNumber(bool daily, int chapter, int level) {
  if (!daily) return level + kLevelsPerMode * (chapter - 1);
  return DataGameProgress::kModeCount * kLevelsPerMode + level + kDailyLevels * (chapter - 1);
}

void AutoPlayer::Say(const std::string& line) {
  if (!options_.quiet && progress) progress(line);
}

void AutoPlayer::OnLog(const engine::LogLine& line) {
  if (line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Warning)
    ++report_.lineCounts[line.text];
  if (line.level == engine::LogLevel::Error) {
    ++report_.errors;
    if (static_cast<int>(report_.firstErrors.size()) < kKeptLines) report_.firstErrors.push_back(line.text);
    Say("error line: " + line.text);
  } else if (line.level == engine::LogLevel::Warning) {
    ++report_.warnings;
    if (static_cast<int>(report_.firstWarnings.size()) < kKeptLines)
      report_.firstWarnings.push_back(line.text);
  } else if (line.text == "ReDealMahjong!") {
    ++report_.redeals;
  } else if (line.text == "ReStartGame!") {
    ++report_.restarts;
  }
}

// ---- The run's life ----

void AutoPlayer::Open() {
  engine::Paths::SetDataDirOverride(dataDir_);
  engine::PlayerPrefs::Close();
  engine::SingletonRegistry::ResetAll();
  runtime_ = std::make_unique<engine::Runtime>();
  if (Ads()) {
    // As `mahjong --services URL` starts: one fetch of the remote settings, the simulated networks
    // with the first scene, the ads' bootstrap as the loading scene makes it, before the main scene.
    engine::RemoteSettings& remote = engine::RemoteSettings::Shared();
    remote.Reset();
    remote.SetAddress(VantorSDK::ServicesEndpoints::RemoteSettings());
    remote.Fetch();
    adNetworks_ = std::make_unique<engine::adnet::AdSimulator>(
        *runtime_, adRandom_, VantorSDK::SimulatedNetworks(), options_.adNetworks);
    adNetworks_->SetSelfClosing(true);
    if (options_.startAds) options_.startAds(*adNetworks_);
  }
  BuildMainScene(runtime_->scenes().active());
  // As the game starts it: the services package behind the game's hooks (ads stay off while its gate
  // has not cleared the device).
  if ((options_.services || Ads()) && options_.connectServices)
    options_.connectServices(runtime_->scenes().active().FindRoot("Canvas"));
  if (Ads()) {
    adTally_.Watch(adNetworks_.get(), AdOverlay());
    VantorSDK::PubSub::AddListener<>(VantorSDK::AdSdk::MESSAGE_ADSDK_CANCEL_EVENT,
                                     [this] { adTally_.OnCancel(); });
  }
  // What the loading scene leaves behind: every pack in memory before the main scene's first frame.
  if (DataLevelCsv* levels = DataLevelCsv::Instance(); levels && levels->normalLevelData.empty())
    levels->LoadAll();
  control_ = UIControl::gUIControl;
  game_ = control_ ? control_->uigame.get() : nullptr;
  // Every level is played from its deal: no board saved by an earlier (killed) run comes back.
  if (game_) game_->keepBoards = false;
  DataGameUser* user = DataGameUser::Instance();
  seenLoginTime_ = user ? user->GetDataGameUser().loginTime : -1;
  hintsSeen_ = user ? user->GetDataGameUser().Hints : 0;
  loginGift_.reset();
  // The scene's first frames: the controller starts, closes every dialog and shows the home screen.
  Step();
  Step();
}

void AutoPlayer::Shut() {
  if (!runtime_) return;
  try {
    runtime_.reset();  // managers may still save while they are torn down
  } catch (const std::exception& e) {
    crashed_ = true;
    report_.firstErrors.push_back(std::string("while closing: ") + e.what());
  }
  adTally_.Watch(nullptr, nullptr);
  adNetworks_.reset();
  if (Ads()) engine::RemoteSettings::Shared().Reset();
  engine::PlayerPrefs::Close();
  engine::SingletonRegistry::ResetAll();
  control_ = nullptr;
  game_ = nullptr;
}

void AutoPlayer::Reopen() {
  if (crashed_) return;
  ++report_.appRestarts;
  Shut();
  Open();
  SettleHome();
  SettleAds();
}

void AutoPlayer::SettleAds() {
  if (!Ads() || !runtime_) return;
  const auto started = std::chrono::steady_clock::now();
  // The gate has answered and the settings fetch is over (what follows runs on the game's clock).
  auto answered = [] {
    VantorSDK::WatchDog* dog = VantorSDK::WatchDog::Instance();
    return dog && dog->isInit() && !engine::RemoteSettings::Shared().Fetching();
  };
  // Frames of no simulated time: the replies are taken in, nothing on screen moves on.
  while (!crashed_ && !answered() && std::chrono::steady_clock::now() - started < kNetworkSettle) {
    try {
      runtime_->Frame(0);
    } catch (const std::exception& e) {
      crashed_ = true;
      report_.firstErrors.push_back(std::string("exception out of a frame: ") + e.what());
      return;
    }
    usleep(2000);
  }
  AdFigures& figures = adTally_.figures();
  figures.settleSeconds =
      std::max(figures.settleSeconds,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  if (answered()) ++figures.settled;
}

bool AutoPlayer::SettleHome() {
  // The home screen's first show of a day books the login and shows its gift (pressed by the pump);
  // a player who leaves before would skip them.
  return RunUntil(
      [this] {
        DataGameUser* user = DataGameUser::Instance();
        return Shown(control_->uihome.get()) && user &&
               user->GetDataGameUser().loginTime == engine::LocalClock::Shared().Now().day &&
               !control_->uiTipDailyLogin->IsShow();
      },
      ScreenWait());
}

bool AutoPlayer::Halted() const {
  return crashed_ || static_cast<int>(report_.failures.size()) >= kMaxFailures || !control_ || !game_;
}

void AutoPlayer::Fail(const LevelRef& ref, const std::string& what) {
  LevelFailure f{ref.daily, ref.chapter, ref.level, ref.seed, what};
  Say("not won: " + f.Describe());
  report_.failures.push_back(std::move(f));
  if (static_cast<int>(report_.failures.size()) >= kMaxFailures) report_.stopped = true;
}

// ---- Frames and presses ----

void AutoPlayer::Step() {
  if (crashed_ || !runtime_) return;
  try {
    runtime_->Frame(dt_);
  } catch (const std::exception& e) {
    crashed_ = true;
    report_.firstErrors.push_back(std::string("exception out of a frame: ") + e.what());
    return;
  }
  ++report_.frames;
  if (Ads()) adTally_.Look(static_cast<double>(report_.frames) * dt_);
  Pump();
}

double AutoPlayer::ScreenWait() const {
  return kScreenWait + (Ads() ? kAdAllowance : 0);
}

void AutoPlayer::PumpAds() {
  engine::Node* overlay = AdOverlay();
  if (!overlay) return;
  // The consent asked after the gate: agreed, as most players do.
  Press(overlay, "UIGDPRConfirmDialog/Panel/BtnAgree");
  Press(control_->canvas.get(), "UIGameGDPRConfirmDialog/Panel/BtnAgree");
  // Our own promotion interstitial: closed once its close button is up.
  Press(overlay, "UIAdsWindow/BtnClose");
  if (UITipVideoUnavailable* none = control_->uiTipVideoUnavailable.get(); Shown(none))
    Press(none->node(), "Panel/BtnOk");
}

bool AutoPlayer::Shown(const UIDialog* dialog) {
  return dialog && dialog->IsShow() && !dialog->IsClosing();
}

bool AutoPlayer::Press(engine::Node* root, const std::string& path) {
  engine::Node* n = root ? root->Find(path) : nullptr;
  if (!n || !n->activeInHierarchy()) return false;
  return engine::UIEvents::Click(n);
}

bool AutoPlayer::PressGame(const std::string& path) {
  return Press(game_ ? game_->node() : nullptr, path);
}

void AutoPlayer::PressBack() {
  if (runtime_) runtime_->input().backKeyDown = true;
}

void AutoPlayer::WatchLoginGift() {
  DataGameUser* user = DataGameUser::Instance();
  UITipDailyLogin* tip = control_ ? control_->uiTipDailyLogin.get() : nullptr;
  if (!user || !tip) return;
  const DataGameUserSave& profile = user->GetDataGameUser();
  // The home screen books the day together with its gift and then opens the gift dialog: what the gift
  // paid is the stock once the dialog has closed against the stock seen before the day was booked.
  if (profile.loginTime != seenLoginTime_) {
    seenLoginTime_ = profile.loginTime;
    const int due = DailyLoginGift::HintsForDay(profile.continuousLoginTimes).value_or(0);
    loginGift_ = LoginGift{hintsSeen_, due};
    report_.loginHintsDue += due;
  }
  if (loginGift_ && !tip->IsShow()) {
    report_.loginHints += profile.Hints - loginGift_->hintsBefore;
    loginGift_.reset();
  }
  hintsSeen_ = profile.Hints;
}

void AutoPlayer::Pump() {
  UIControl* c = control_;
  if (!c) return;
  WatchLoginGift();
  if (Shown(c->uiTipDailyLogin.get()) && Press(c->uiTipDailyLogin->node(), "Panel/BtnOk"))
    ++report_.loginGifts;
  if (UITipGetGift* gift = c->uiTipGetGift.get(); Shown(gift) && Press(gift->node(), "Panel/BtnOK")) {
    if (c->gameMode == Define::GameMode::daily)
      ++report_.dailyAwards;
    else
      ++report_.levelGifts;
  }
  for (UITipGetGift* other :
       {c->uiTipGetGiftReward.get(), c->uiTipGetGiftAds.get(), c->uiTipGetGiftAchievement.get()}) {
    if (Shown(other) && Press(other->node(), "Panel/BtnOK") && other == c->uiTipGetGiftAds.get())
      adTally_.OnReward();
  }
  if (Ads()) PumpAds();
  if (UITipDailyNoPlay* reminder = c->uiTipDailyNoPlay.get(); Shown(reminder))
    Press(reminder->node(), "Panel/BtnClose");
  if (Shown(c->uiTipRate.get()) && Press(c->uiTipRate->node(), "Panel/BtnClose")) ++report_.ratePrompts;
}

engine::Node* AutoPlayer::AdOverlay() const {
  // The bootstrap's canvas is kept across scene changes, so it is not a root of the active scene.
  VantorSDK::AdSdk* sdk = runtime_ ? VantorSDK::AdSdk::Instance() : nullptr;
  return sdk ? sdk->canvasGo.get() : nullptr;
}

bool AutoPlayer::AdUp() const {
  if (!Ads()) return false;
  if (adNetworks_ && adNetworks_->IsFullScreenShowing()) return true;
  // The win moment's loading overlay covers the screen until its ad opens or the moment ends.
  const VantorSDK::InterstitalController* flow = VantorSDK::InterstitalController::Instance();
  const VantorSDK::UIDialog* overlayDialog = flow ? flow->uiLoadingAds.get() : nullptr;
  if (overlayDialog && overlayDialog->node()->activeInHierarchy()) return true;
  engine::Node* overlay = AdOverlay();
  engine::Node* promo = overlay ? overlay->Find("UIAdsWindow") : nullptr;
  return promo && promo->activeInHierarchy();
}

bool AutoPlayer::WaitOutAd() {
  // A player can do nothing while an ad covers the screen: the run waits for it to close itself.
  const int frames = static_cast<int>(kAdAllowance / dt_) + 1;
  for (int i = 0; i < frames && AdUp(); ++i) {
    if (Halted()) return false;
    Step();
  }
  return !AdUp();
}

bool AutoPlayer::Drive(const std::function<bool()>& done, const std::function<void()>& act, double seconds,
                       double pressEvery) {
  const int frames = static_cast<int>(seconds / dt_) + 1;
  const int every = std::max(1, static_cast<int>(pressEvery / dt_));
  for (int i = 0; i < frames; ++i) {
    if (Halted()) return false;
    // Nothing under an ad can be seen or pressed until it has gone.
    if (AdUp() && !WaitOutAd()) return false;
    if (done()) return true;
    if (act && i % every == 0) act();
    Step();
  }
  return !Halted() && done();
}

// ---- Screens ----

DataGameModeSave* AutoPlayer::Mode(int mode) const {
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!progress) return nullptr;
  std::vector<DataGameModeSave*> modes = progress->GetAllDataGameModeList();
  return mode >= 1 && mode <= static_cast<int>(modes.size()) ? modes[static_cast<size_t>(mode - 1)] : nullptr;
}

void AutoPlayer::Unlock(int mode, int level) {
  DataGameProgress* progress = DataGameProgress::Instance();
  DataGameModeSave* record = Mode(mode);
  if (!progress || !record) return;
  if (record->isLock) {
    progress->OpenGameMode(record->gameModeName);
    ++report_.levelsUnlocked;
  }
  DataGameLevelSave* l = progress->GetGameLevelData(record->gameModeName, level);
  if (l && l->levelState == Define::LevelState::isLock) {
    progress->SetGameModeLevelState(record->gameModeName, level, Define::LevelState::unLock);
    ++report_.levelsUnlocked;
  }
}

bool AutoPlayer::ToHome() {
  return Drive([this] { return Shown(control_->uihome.get()); },
               [this] {
                 if (Shown(control_->uilevel.get()) || Shown(control_->uimenu.get()) ||
                     Shown(control_->uiDailyChallenge.get()))
                   PressBack();
               },
               ScreenWait());
}

bool AutoPlayer::ToMenu() {
  return Drive([this] { return Shown(control_->uimenu.get()); },
               [this] {
                 if (Shown(control_->uihome.get()))
                   Press(control_->uihome->node(), "BtnPlay");
                 else if (Shown(control_->uilevel.get()) || Shown(control_->uiDailyChallenge.get()))
                   PressBack();
               },
               ScreenWait());
}

bool AutoPlayer::ToCalendar() {
  return Drive([this] { return Shown(control_->uiDailyChallenge.get()); },
               [this] {
                 if (Shown(control_->uihome.get()))
                   Press(control_->uihome->node(), "BtnDaily");
                 else if (Shown(control_->uilevel.get()) || Shown(control_->uimenu.get()))
                   PressBack();
               },
               ScreenWait());
}

bool AutoPlayer::ToLevelScreen(int mode) {
  DataGameModeSave* record = Mode(mode);
  if (!record) return false;
  if (Shown(control_->uilevel.get()) && control_->mPresentMode == record) return true;
  if (!ToMenu()) return false;
  Unlock(mode, 1);
  const std::string card = "View/Row/Page" + std::to_string((mode - 1) / 10) + "/Mode" + std::to_string(mode);
  return Drive([this, record] { return Shown(control_->uilevel.get()) && control_->mPresentMode == record; },
               [this, &card] {
                 if (Shown(control_->uimenu.get())) Press(control_->uimenu->node(), card);
               },
               ScreenWait());
}

bool AutoPlayer::StartFromLevelScreen(const LevelRef& ref, std::string& why) {
  Unlock(ref.chapter, ref.level);
  // The deal draws from the shared source as the board is built; nothing draws from it before that.
  engine::Random::Shared().Seed(ref.seed);
  const std::string card =
      "View/Row/Page" + std::to_string((ref.level - 1) / 20) + "/Level" + std::to_string(ref.level);
  const bool opened = Drive([this] { return game_->IsShow(); },
                            [this, &card] {
                              if (Shown(control_->uilevel.get())) Press(control_->uilevel->node(), card);
                            },
                            ScreenWait());
  if (!opened) why = "its card on the level screen did not open the game screen";
  return opened;
}

// ---- One board ----

bool AutoPlayer::WaitForBoard(std::string& why) {
  const bool ready = RunUntil(
      [this] {
        const UIGame::DealReport& deal = game_->LastDeal();
        return game_->IsShow() && !game_->mWin && !game_->uiMjList.empty() && !deal.restarted &&
               deal.pairs.size() * 2 == game_->uiMjList.size();
      },
      kBoardWait);
  if (!ready) {
    why = "no dealt board stood after " + std::to_string(static_cast<int>(kBoardWait)) + " s (" +
          std::to_string(game_->uiMjList.size()) + " tiles, " +
          std::to_string(game_->LastDeal().pairs.size()) + " pairs" +
          (game_->LastDeal().restarted ? ", restart pending" : "") + ")";
  }
  return ready;
}

std::vector<AutoPlayer::Pair> AutoPlayer::Plan() const {
  const std::unordered_set<const UIMahjong*> on(game_->uiMjList.begin(), game_->uiMjList.end());
  std::vector<Pair> plan;
  std::unordered_map<int, UIMahjong*> waiting;  // a tile whose dealt partner has gone, by face
  for (const auto& [a, b] : game_->LastDeal().pairs) {
    const bool ina = on.count(a) > 0, inb = on.count(b) > 0;
    if (ina && inb) {
      plan.emplace_back(a, b);
    } else if (ina || inb) {
      UIMahjong* t = ina ? a : b;
      auto it = waiting.find(t->mSuit);
      if (it == waiting.end()) {
        waiting.emplace(t->mSuit, t);
      } else {
        // Removing tiles only ever frees others, so both stay free from the later pair's turn on.
        plan.emplace_back(it->second, t);
        waiting.erase(it);
      }
    }
  }
  return plan;
}

bool AutoPlayer::NextFreePair(Pair& out) const {
  for (const Pair& p : Plan()) {
    if (p.first->mCanMatch && p.second->mCanMatch && !p.first->isMoving && !p.second->isMoving) {
      out = p;
      return true;
    }
  }
  return false;
}

bool AutoPlayer::TapPair(UIMahjong* a, UIMahjong* b, std::string& why) {
  if (!engine::UIEvents::Click(a->node()) || !engine::UIEvents::Click(b->node())) {
    why = "a tile of the board could not be tapped";
    return false;
  }
  if (OnBoard(*game_, a) || OnBoard(*game_, b)) {
    why = "tapping a free pair of faces " + std::to_string(a->mSuit) + " and " + std::to_string(b->mSuit) +
          " did not take it (" + std::to_string(game_->uiMjList.size()) + " tiles left)";
    return false;
  }
  return true;
}

bool AutoPlayer::MixUndo(std::string& why) {
  Pair p;
  if (!NextFreePair(p)) {
    why = "no free pair before the undo";
    return false;
  }
  const size_t before = game_->uiMjList.size();
  // A selection taken back first, then the last two matches.
  engine::UIEvents::Click(p.first->node());
  if (!PressGame("BottomBar/BtnUndo") ||
      (!game_->mjPairList.empty() && game_->mjPairList.back().size() == 1)) {
    why = "undo did not take the selection back";
    return false;
  }
  if (!PressGame("BottomBar/BtnUndo") || !PressGame("BottomBar/BtnUndo") ||
      game_->uiMjList.size() != before + 4) {
    why = "two undos did not put two pairs back (" + std::to_string(game_->uiMjList.size()) + " tiles, " +
          std::to_string(before) + " before)";
    return false;
  }
  report_.undos += 3;
  Step();
  return true;
}

bool AutoPlayer::WatchHintVideo(std::string& why) {
  DataGameUser* user = DataGameUser::Instance();
  UITipVideoAddHints* offer = control_->uiTipVideoAddHints.get();
  if (const int stock = user->GetDataGameUser().Hints; stock > 0) {
    user->AddUserHints(-stock);
    adTally_.figures().hintsEmptied += stock;
  }
  if (AdUp() && !WaitOutAd()) {
    why = "an ad stayed on screen before the video";
    return false;
  }
  if (!PressGame("BottomBar/BtnHint") || !RunUntil([offer] { return Shown(offer); }, ScreenWait())) {
    why = "the empty hint button offered no video";
    return false;
  }
  if (!Press(offer->node(), "Panel/BtnWatch")) {
    why = "the video offer's Watch could not be pressed";
    return false;
  }
  ++adTally_.figures().videosAsked;
  const int rewardsBefore = adTally_.figures().rewards;
  // Paid (the gift dialog pressed by the pump), or over: no video, or one closed before its end.
  engine::adnet::AdSimulator* sim = adNetworks_.get();
  double quiet = 0;
  RunUntil(
      [&] {
        if (adTally_.figures().rewards > rewardsBefore) return true;
        const bool busy =
            (sim && sim->IsFullScreenShowing()) || Shown(control_->uiTipGetGiftAds.get()) || Shown(offer);
        quiet = busy ? 0 : quiet + dt_;
        // A reward reported after the close still comes within a few seconds of it.
        return quiet > 5;
      },
      kVideoWait);
  if (adTally_.figures().rewards == rewardsBefore) ++adTally_.figures().videosUnpaid;
  if (!RunUntil([this] { return Shown(game_) && !Shown(control_->uiTipGetGiftAds.get()); }, ScreenWait())) {
    why = "the game screen did not come back after the video";
    return false;
  }
  return true;
}

bool AutoPlayer::MixHint(std::string& why, bool video) {
  DataGameUser* user = DataGameUser::Instance();
  if (!user) {
    why = "no profile for the hint";
    return false;
  }
  if (video && !WatchHintVideo(why)) return false;
  if (user->GetDataGameUser().Hints < 1) {
    user->AddUserHints(1);
    ++report_.hintsGiven;
  }
  const int stock = user->GetDataGameUser().Hints;
  if (!PressGame("BottomBar/BtnHint")) {
    why = "the hint button could not be pressed";
    return false;
  }
  std::vector<UIMahjong*> tipped;
  for (UIMahjong* t : game_->uiMjList) {
    if (t->mTip) tipped.push_back(t);
  }
  if (tipped.size() != 2 || user->GetDataGameUser().Hints != stock - 1) {
    why = "the hint showed " + std::to_string(tipped.size()) + " tiles and left " +
          std::to_string(user->GetDataGameUser().Hints) + " of " + std::to_string(stock) + " hints";
    return false;
  }
  if (!TapPair(tipped[0], tipped[1], why)) return false;
  ++report_.hints;
  Step();
  return true;
}

bool AutoPlayer::MixShuffle(std::string& why) {
  const std::vector<Pair> before = game_->LastDeal().pairs;
  UIShuffle* confirm = control_->uiShuffle.get();
  if (!PressGame("BottomBar/BtnShuffle") || !RunUntil([confirm] { return Shown(confirm); }, ScreenWait()) ||
      !Press(confirm->node(), "Panel/BtnYes")) {
    why = "the shuffle could not be confirmed";
    return false;
  }
  // The board hides, is dealt again from the faces on it, and shows; a dead end may even restart it.
  const bool dealt = RunUntil(
      [this, &before] {
        const UIGame::DealReport& deal = game_->LastDeal();
        return deal.restarted || (deal.pairs != before && deal.pairs.size() * 2 == game_->uiMjList.size());
      },
      kBoardWait);
  if (!dealt) {
    why = "the shuffle dealt no new board";
    return false;
  }
  if (game_->LastDeal().restarted && !WaitForBoard(why)) return false;
  ++report_.shuffles;
  return true;
}

bool AutoPlayer::PlayBoard(const LevelRef& ref, std::string& why) {
  if (!WaitForBoard(why)) return false;
  const bool mixed = options_.mix && options_.mixEvery > 0 &&
                     OverallNumber(ref.daily, ref.chapter, ref.level) % options_.mixEvery == 0;
  if (mixed) ++report_.mixedLevels;
  bool undone = false, hinted = false, shuffled = false;
  int matched = 0;
  while (!game_->uiMjList.empty() && !game_->mWin) {
    if (Halted()) {
      why = crashed_ ? "the game crashed" : "the run was stopped";
      return false;
    }
    if (AdUp() && !WaitOutAd()) {
      why = "an ad stayed on screen for " + std::to_string(static_cast<int>(kAdAllowance)) + " s";
      return false;
    }
    if (game_->LastDeal().restarted && !WaitForBoard(why)) return false;
    const size_t left = game_->uiMjList.size();
    if (mixed && !undone && matched >= 2 && left >= 4) {
      if (!MixUndo(why)) return false;
      undone = true;
      continue;
    }
    if (mixed && !hinted && matched >= 4 && left >= 4) {
      const bool video =
          Ads() && OverallNumber(ref.daily, ref.chapter, ref.level) % (2 * options_.mixEvery) == 0;
      if (!MixHint(why, video)) return false;
      hinted = true;
      ++matched;
      continue;
    }
    if (mixed && !shuffled && matched >= 6 && left >= 8) {
      if (!MixShuffle(why)) return false;
      shuffled = true;
      continue;
    }
    Pair p;
    if (!NextFreePair(p)) {
      why = "no free pair in the plan with " + std::to_string(left) + " tiles left";
      return false;
    }
    if (!TapPair(p.first, p.second, why)) return false;
    ++matched;
    // The next pair is tapped as soon as this tap's frame has run; earlier pairs may still be flying.
    Step();
  }
  if (!RunUntil([this] { return game_->mWin; }, kWinWait)) {
    why = "the board was cleared but the game was not won";
    return false;
  }
  return true;
}

// ---- Normal levels ----

bool AutoPlayer::HasLevel(bool daily, int chapter, int level) const {
  DataLevelCsv* levels = DataLevelCsv::Instance();
  if (!levels) return false;
  const auto& chapters = daily ? levels->dailyLevelData : levels->normalLevelData;
  return chapter >= 1 && chapter <= static_cast<int>(chapters.size()) && level >= 1 &&
         level <= static_cast<int>(chapters[static_cast<size_t>(chapter - 1)].size());
}

void AutoPlayer::PlayModes() {
  for (int mode = options_.modes.first; mode <= options_.modes.last && !Halted(); ++mode) {
    const auto started = std::chrono::steady_clock::now();
    const int won = report_.normalWon, redeals = report_.redeals, restarts = report_.restarts;
    PlayNormalLevels(mode);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[200];
    std::snprintf(line, sizeof line, "mode %d: %d/%d won, %d redeals, %d restarts, stars %d, %.2f s", mode,
                  report_.normalWon - won, options_.levels.Count(), report_.redeals - redeals,
                  report_.restarts - restarts, control_ ? control_->GetPresentStar() : -1, secs);
    Say(line);
  }
}

void AutoPlayer::PlayNormalLevels(int mode) {
  bool boardUp = false;  // the score's Next has already started this level
  for (int level = options_.levels.first; level <= options_.levels.last && !Halted(); ++level) {
    const LevelRef ref{false, mode, level, LevelSeed(options_.seed, false, mode, level)};
    std::string why;
    if (!HasLevel(false, mode, level)) {
      Fail(ref, "the level packs have no such level");
      boardUp = false;
      continue;
    }
    if (!boardUp) {
      if (!ToLevelScreen(mode)) {
        Fail(ref, "the level screen of the mode could not be reached");
        Reopen();
        continue;
      }
      if (!StartFromLevelScreen(ref, why)) {
        Fail(ref, why);
        Reopen();
        continue;
      }
    }
    boardUp = false;
    DataGameProgress* progress = DataGameProgress::Instance();
    DataGameModeSave* record = Mode(mode);
    DataGameLevelSave* saved =
        progress && record ? progress->GetGameLevelData(record->gameModeName, level) : nullptr;
    const bool firstWin = !saved || saved->levelState != Define::LevelState::isFinish;
    const int giftsBefore = report_.levelGifts;
    if (!PlayBoard(ref, why) || !AfterNormalWin(ref, firstWin, giftsBefore, why)) {
      Fail(ref, why);
      Reopen();
      continue;
    }
    ++report_.levelsWon;
    ++report_.normalWon;
    if (firstWin) ++report_.firstWins;
    const bool nextInRange = level < options_.levels.last && level < kLevelsPerMode;
    if (!LeaveScore(ref, nextInRange, why)) {
      Fail(ref, "won, then " + why);
      Reopen();
      continue;
    }
    boardUp = nextInRange;
  }
}

bool AutoPlayer::AfterNormalWin(const LevelRef& ref, bool firstWin, int giftsBefore, std::string& why) {
  UITipScore* score = control_->uitipscore.get();
  // The gift dialog of a tenth first win comes first; the pump presses its OK and the score follows.
  if (!RunUntil([score] { return Shown(score); }, ScreenWait())) {
    why = "the score dialog did not come";
    return false;
  }
  // It fills itself one frame after it is shown.
  Step();
  Step();
  const bool giftDue = firstWin && ref.level % 10 == 0;
  if (giftDue != (report_.levelGifts > giftsBefore)) {
    why = giftDue ? "no gift dialog came before the score" : "a gift dialog came though none was due";
    return false;
  }
  if (firstWin) ++expectedStars_;
  const int stars = control_->GetPresentStar();
  if (stars != expectedStars_) {
    why = "the star count is " + std::to_string(stars) + ", not " + std::to_string(expectedStars_);
    return false;
  }
  const std::string modeName = control_->mPresentMode ? control_->mPresentMode->gameModeName : "";
  const std::string shownStars = score->mPresentStarNum && score->mPresentStarNum->text
                                     ? score->mPresentStarNum->text->text
                                     : std::string("?");
  const std::string label = score->mNextLevelBtn && score->mNextLevelBtn->text
                                ? score->mNextLevelBtn->text->text
                                : std::string("?");
  const std::string wantLabel = ref.level == kLevelsPerMode ? "Menu" : "Next";
  if (shownStars != std::to_string(control_->GetGameModeLevelStar(modeName)) || label != wantLabel) {
    why = "the score dialog shows " + shownStars + " stars and \"" + label + "\"";
    return false;
  }
  return true;
}

bool AutoPlayer::LeaveScore(const LevelRef& ref, bool nextInRange, std::string& why) {
  UITipScore* score = control_->uitipscore.get();
  if (nextInRange) {
    // Next starts the following level at once: its deal is seeded here, as the level screen would.
    engine::Random::Shared().Seed(LevelSeed(options_.seed, false, ref.chapter, ref.level + 1));
    if (!Press(score->node(), "Panel/BtnNext")) {
      why = "Next could not be pressed";
      return false;
    }
    return true;
  }
  if (!Press(score->node(), "Panel/BtnNext")) {
    why = "the score's second button could not be pressed";
    return false;
  }
  if (ref.level < kLevelsPerMode) {
    // The range ends before the mode does: Next has started the level after it; leave it with the
    // back key, as a player who stops here would.
    if (!WaitForBoard(why)) return false;
  }
  const bool left = Drive([this] { return !game_->IsShow() && Shown(control_->uilevel.get()); },
                          [this] {
                            if (Shown(game_)) PressBack();
                          },
                          ScreenWait(), kGameBackEvery);
  if (!left) {
    std::string open;
    std::vector<UIDialog*> dialogs;
    control_->canvas->GetComponentsInChildren<UIDialog>(dialogs);
    for (UIDialog* d : dialogs) {
      if (d->node()->activeInHierarchy()) open += " " + d->node()->name + (d->IsClosing() ? "(closing)" : "");
    }
    why = "the game screen did not give way to the level screen (open:" + open + ")";
  }
  return left;
}

// ---- Daily levels ----

void AutoPlayer::PlayDailies() {
  for (int chapter = options_.dailyChapters.first; chapter <= options_.dailyChapters.last && !Halted();
       ++chapter) {
    const auto started = std::chrono::steady_clock::now();
    const int won = report_.dailyWon, redeals = report_.redeals, restarts = report_.restarts;
    for (int level = options_.dailyLevels.first; level <= options_.dailyLevels.last && !Halted(); ++level) {
      const LevelRef ref{true, chapter, level, LevelSeed(options_.seed, true, chapter, level)};
      std::string why;
      if (!HasLevel(true, chapter, level)) {
        Fail(ref, "the daily packs have no such level");
        continue;
      }
      if (!PlayDailyLevel(ref, why)) {
        Fail(ref, why);
        Reopen();
        continue;
      }
      ++report_.levelsWon;
      ++report_.dailyWon;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[200];
    std::snprintf(line, sizeof line, "daily %d: %d/%d won, %d redeals, %d restarts, %.2f s", chapter,
                  report_.dailyWon - won, options_.dailyLevels.Count(), report_.redeals - redeals,
                  report_.restarts - restarts, secs);
    Say(line);
  }
}

bool AutoPlayer::PlayDailyLevel(const LevelRef& ref, std::string& why) {
  UIDailyChallenge* calendar = control_->uiDailyChallenge.get();
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  if (!calendar || !daily || !ToCalendar()) {
    why = "the daily calendar could not be reached";
    return false;
  }
  // The award of a day won for the first time opens over the calendar; the pump presses its OK.
  const auto awardPending = [daily] {
    const engine::LocalDateTime& d = daily->selectedDate;
    return daily->GetStateByDateTime(d.month, d.day) == 1 && !daily->GetStateByShowCrown(d.month, d.day);
  };
  if (!RunUntil([&] { return Shown(calendar) && !control_->uiTipGetGift && !awardPending(); },
                ScreenWait())) {
    why = "the calendar did not settle (its award dialog stayed)";
    return false;
  }
  engine::Random::Shared().Seed(ref.seed);
  calendar->SelectDailyTask(ref.chapter, ref.level);
  calendar->OpenGame();
  if (!PlayBoard(ref, why)) return false;
  // A daily win books the selected day and closes the game screen; the calendar comes back.
  if (!RunUntil([&] { return !game_->IsShow() && Shown(calendar); }, ScreenWait())) {
    why = "the calendar did not come back after the win";
    return false;
  }
  const engine::LocalDateTime& d = daily->selectedDate;
  if (daily->GetStateByDateTime(d.month, d.day) != 1) {
    why = "the selected day was not booked as won";
    return false;
  }
  return true;
}

// ---- The run ----

AutoplayReport AutoPlayer::Run() {
  if (ran_) return report_;
  ran_ = true;
  const auto started = std::chrono::steady_clock::now();
  dataDir_ = options_.dataDir;
  if (dataDir_.empty()) {
    dataDir_ = MakeTempDir();
    ownsDataDir_ = !dataDir_.empty();
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
  }
  report_.dataDir = dataDir_;
  report_.withAds = Ads();
  const std::string servicesBefore = VantorSDK::ServicesEndpoints::Base();
  if (Ads() && !VantorSDK::ServicesEndpoints::SetBase(options_.servicesUrl)) {
    report_.firstErrors.push_back("not a usable services address: " + options_.servicesUrl);
    report_.crashed = true;
    return report_;
  }
  report_.levelsPlanned =
      (options_.normal ? options_.modes.Count() * options_.levels.Count() : 0) +
      (options_.daily ? options_.dailyChapters.Count() * options_.dailyLevels.Count() : 0);

  const engine::LogLevel filter = engine::Log::Filter();
  engine::Log::SetCaptureSink([this](const engine::LogLine& line) { OnLog(line); });
  engine::Log::SetOutputSink(nullptr);  // error lines are counted and shown by the report
  // A simulated clock from today, 9 in the morning: it moves only with the frames.
  auto& clock = engine::LocalClock::Shared();
  clock.SetReal();
  const engine::LocalDateTime today = clock.Now();
  engine::LocalDateTime start = today;
  if (options_.start)
    start = *options_.start;
  else
    engine::MakeLocalDateTime(today.year, today.month, today.day, 9, 0, 0, start);
  clock.SetStart(start, engine::LocalClock::Mode::Simulated);

  Open();
  if (!control_ || !game_) {
    report_.firstErrors.push_back("the main scene has no screen controller or game screen");
    crashed_ = true;
  }
  if (!crashed_ && !SettleHome()) {
    report_.firstErrors.push_back("the home screen did not come");
    report_.stopped = true;
  }
  SettleAds();
  if (control_ && !report_.stopped) {
    report_.starsBefore = control_->GetPresentStar();
    expectedStars_ = report_.starsBefore;
    if (options_.normal) PlayModes();
    if (options_.daily && !Halted()) PlayDailies();
    if (!crashed_) report_.stars = control_ ? control_->GetPresentStar() : 0;
  }
  report_.simulatedSeconds = static_cast<double>(report_.frames) * dt_;
  report_.ads = adTally_.figures();
  report_.crashed = crashed_;
  Shut();

  std::error_code ec;
  const std::filesystem::path store = dataDir_ / "PlayerPrefs.sqlite3";
  report_.storeBytes = std::filesystem::exists(store, ec) ? std::filesystem::file_size(store, ec) : 0;
  report_.dataKept = !ownsDataDir_ || options_.keepData;
  if (ownsDataDir_ && !options_.keepData) std::filesystem::remove_all(dataDir_, ec);
  engine::Paths::SetDataDirOverride({});
  if (Ads()) VantorSDK::ServicesEndpoints::SetBase(servicesBefore);
  if (options_.services || Ads()) {
    ServicesPort::Install(nullptr);
  }
  engine::Log::SetCaptureSink(nullptr);
  engine::Log::SetOutputSink([](const engine::LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", engine::LogLevelName(line.level), line.text.c_str());
  });
  engine::Log::SetFilter(filter);
  clock.SetReal();
  report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report_;
}

}  // namespace tools::autoplay

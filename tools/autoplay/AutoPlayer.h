// Plays the real game headless, the way a fast player would: the main scene from BuildMainScene with
// its templates, the screen controller, the game screen and its dialogs, on a store on disk and a
// simulated clock stepped at a fixed rate as fast as the machine goes. It taps each board's dealt pairs
// (repairing the plan when a hint or a shuffle changes it), presses the gift, score and calendar buttons
// between levels, and counts what happened. One run per object, on the calling thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"
#include "tools/autoplay/AdTally.h"
#include "tools/autoplay/AutoplayOptions.h"
#include "tools/autoplay/AutoplayReport.h"

namespace engine::adnet {
class AdSimulator;
}
namespace engine {
class Node;
class Runtime;
struct LogLine;
}  // namespace engine
struct DataGameModeSave;
class UIControl;
class UIDialog;
class UIGame;
class UIMahjong;

namespace tools::autoplay {

class AutoPlayer {
 public:
  explicit AutoPlayer(AutoplayOptions options);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Plays every level the options name and reports; call once.
  AutoplayReport Run();

  // Where progress lines go (one per mode and daily chapter, and every level that went wrong); none
  // when empty or with the quiet option.
  std::function<void(const std::string&)> progress;

  // The seed a level's deal is given: from the run's seed and the level alone, so a level plays the same
  // in a run of one level as in the full run.
  static std::uint64_t LevelSeed(std::uint64_t seed, bool daily, int chapter, int level);
  // Normal levels 1..1200 (level + 60 x (mode - 1)), then the daily ones from 1201 on (124 a chapter).
  static int OverallNumber(bool daily, int chapter, int level);

 private:
  struct LevelRef {
    bool daily = false;
    int chapter = 0;
    int level = 0;
    std::uint64_t seed = 0;
  };
  using Pair = std::pair<UIMahjong*, UIMahjong*>;

  // The run's life: the scene built on the data directory, and torn down with the store closed.
  void Open();
  void Shut();
  // Closes the game and opens it again on the same data, after a level went wrong.
  void Reopen();
  // Waits for the home screen with the day's login booked and its gift collected.
  bool SettleHome();
  // With ads: holds the game still (real time, no simulated time) until the gate and the ads' settings
  // have answered, or a few real seconds have gone.
  void SettleAds();

  // One frame, then the dialogs that only need their button pressed.
  void Step();
  void Pump();
  // The longest simulated wait for a screen: the win's ad moment and its ad come on top with ads.
  double ScreenWait() const;
  // Notes a login gift as its day is booked and adds what it paid to the report once it has closed.
  void WatchLoginGift();
  // Steps until done() holds, calling act() every `pressEvery` seconds while it does not; false after
  // `seconds` of simulated time.
  static constexpr double kPressEvery = 0.15;
  bool Drive(const std::function<bool()>& done, const std::function<void()>& act, double seconds,
             double pressEvery = kPressEvery);
  bool RunUntil(const std::function<bool()>& done, double seconds) { return Drive(done, nullptr, seconds); }
  // Taps the button at path below root; false when it is missing, hidden or not a button.
  bool Press(engine::Node* root, const std::string& path);
  bool PressGame(const std::string& path);
  void PressBack();
  // Shown and not on its way out.
  static bool Shown(const UIDialog* dialog);
  bool Halted() const;

  // Screens.
  bool ToHome();
  bool ToMenu();
  bool ToLevelScreen(int mode);
  bool ToCalendar();
  bool StartFromLevelScreen(const LevelRef& ref, std::string& why);
  DataGameModeSave* Mode(int mode) const;
  // Opens a locked mode and level of the range in the store, so a run can start anywhere.
  void Unlock(int mode, int level);

  // One board, from its deal to the win.
  bool WaitForBoard(std::string& why);
  bool PlayBoard(const LevelRef& ref, std::string& why);
  // The pairs still to take in deal order; a pair broken by an out-of-order match is mended from the
  // tiles of equal face left over, placed where the later of the two pairs stood.
  std::vector<Pair> Plan() const;
  bool NextFreePair(Pair& out) const;
  bool TapPair(UIMahjong* a, UIMahjong* b, std::string& why);
  bool MixUndo(std::string& why);
  bool MixHint(std::string& why, bool video);
  // With ads, on every other mixed level: the hint stock emptied, the empty hint button's video offer
  // accepted and watched; false only when the game went wrong, not when no video paid.
  bool WatchHintVideo(std::string& why);
  bool Ads() const { return !options_.servicesUrl.empty(); }
  // A full-screen ad (a network's or our own promotion) or the win moment's loading overlay on screen;
  // waiting it out, false when it stays.
  bool AdUp() const;
  // The services' overlay canvas (the consent, the promotion), or null.
  engine::Node* AdOverlay() const;
  bool WaitOutAd();
  // The services' dialogs a player answers: the consent, the promotion interstitial's close.
  void PumpAds();
  bool MixShuffle(std::string& why);

  // The levels.
  void PlayModes();
  void PlayNormalLevels(int mode);
  // The gift (pressed by the pump as the win comes), the stars and the score dialog's figures.
  bool AfterNormalWin(const LevelRef& ref, bool firstWin, int giftsBefore, std::string& why);
  bool LeaveScore(const LevelRef& ref, bool nextInRange, std::string& why);
  void PlayDailies();
  bool PlayDailyLevel(const LevelRef& ref, std::string& why);
  bool HasLevel(bool daily, int chapter, int level) const;
  void Fail(const LevelRef& ref, const std::string& what);
  void Say(const std::string& line);

  void OnLog(const engine::LogLine& line);

  AutoplayOptions options_;
  AutoplayReport report_;
  double dt_ = 1.0 / 30.0;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<engine::Runtime> runtime_;
  // With ads: the simulated networks (made after the runtime, gone after it as in the game), drawing
  // from a source of their own so a level's deal stays the same with or without ads.
  engine::Random adRandom_;
  std::unique_ptr<engine::adnet::AdSimulator> adNetworks_;
  AdTally adTally_;
  UIControl* control_ = nullptr;
  UIGame* game_ = nullptr;
  int expectedStars_ = 0;
  // The profile's login day as last seen, and the hints before a login gift booked since then, with
  // what its streak day gives: checked once the gift has closed.
  int seenLoginTime_ = -1;
  int hintsSeen_ = 0;  // the hint stock at the last look, before a login books its gift
  struct LoginGift {
    int hintsBefore = 0;
    int due = 0;
  };
  std::optional<LoginGift> loginGift_;
  bool crashed_ = false;
  bool ran_ = false;
};

}  // namespace tools::autoplay

// The home, mode and level screens: the new day's sequence with the login gift and the reminder, the
// mode cards (locked and open), the level grid on an 800 x 1280 screen, the back keys, the video button
// without a video, and the options' switches and themes, the rate dialog's close.
#include <algorithm>

#include "app/gameservices/GameServices.h"
#include "engine/audio/Audio.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/PlatformInfo.h"
#include "game/audio/Speaker.h"
#include "game/board/ThemeFaces.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/screens/UIMenuItem.h"
#include "game/screens/UITipDailyNoPlay.h"
#include "game/screens/UITipVideoUnavailable.h"
#include "services/ads/UIQuitWindow.h"
#include "tests/game/ScreensFixture.h"
#include "tests/support/StoreFile.h"

namespace {

// Starts from the main scene and adds two helpers around the daily reminder: a count of open
// reminders and a round trip that shows the home screen once more.
class Home : public ScreensFixture {
 protected:
  // The reminder is a float dialog: open while the controller's slot holds it.
  int Reminders() { return control->uiTipDailyNoPlay ? 1 : 0; }
  // Goes to the mode screen and back, which raises enterHomeTimes by one. The waits let one screen
  // change finish before the next click. The last 0.3 seconds already count towards the reminder's
  // delay, so callers must allow for them.
  void HomeAgain() {
    Click("Canvas/UIHome/BtnPlay");
    host.RunSeconds(0.6);
    Click("Canvas/UIMenu/Header/BtnBack");
    host.RunSeconds(0.3);
  }
};

TEST_F(Home, TheFirstShowOfANewDayAdvancesTheStreakGivesTheGiftAndSetsTheDailyTasks) {
  // A reference into the live profile, so the checks below see each change as the home screen
  // makes it.
  auto& user = DataGameUser::Instance()->GetDataGameUser();
  const int today = engine::LocalClock::Shared().Now().day;
  host.RunSeconds(0.5);
  EXPECT_EQ(user.enterHomeTimes, 1);
  EXPECT_EQ(user.continuousLoginTimes, 1);
  EXPECT_EQ(user.loginTime, today);
  EXPECT_EQ(user.finishDailyTimes, 1);
  ASSERT_NE(DataGameUser::Instance()->GetUserHardDailyTask(), nullptr);
  // The id is the daily number, which the first show has just raised from 0 to 1.
  EXPECT_EQ(DataGameUser::Instance()->GetUserHardDailyTask()->id, 1);
  EXPECT_EQ(DataGameUser::Instance()->GetUserEasyDailyTask()->levelState, Define::LevelState::unLock);
  ASSERT_TRUE(control->uiTipDailyLogin->IsShow());
  host.RunSeconds(0.5);
  EXPECT_EQ(user.Hints, 7);  // 5 of a new profile and 2 of day 1
  EXPECT_EQ(Text("Canvas/UITipDailyLogin/Panel/Caption"), "+ 2");
  EXPECT_FALSE(Shown("Canvas/UITipDailyLogin/Panel/Days/Day1/Got"));
  // The day's mark comes late in the window's animation: it is still hidden after about one second
  // and visible after 4.6 in all.
  host.RunSeconds(3.6);
  EXPECT_TRUE(Shown("Canvas/UITipDailyLogin/Panel/Days/Day1/Got"));
  EXPECT_FALSE(Shown("Canvas/UITipDailyLogin/Panel/Days/Day2/Got"));
  // While the gift is open the back key does not start the quit flow.
  host.PressBack();
  host.RunFrames(2);
  EXPECT_EQ(host.CountLog("ShowQuit"), 0);
}

TEST_F(Home, TheLoginGiftIsOnFileWithTheLoginDayAndOkWhileItOpensLosesNothing) {
  // Stops as soon as the gift shows, so the file is read below at the earliest moment at which a
  // player could see it.
  ASSERT_TRUE(host.RunUntil([&] { return control->uiTipDailyLogin->IsShow(); }, 200));
  host.RunFrames(1);  // its button is wired as its first frame starts
  {
    // A kill while the gift opens: the file holds the new login day and its 2 hints together.
    testing_support::StoreFile file(host.dataDir());
    // Read from the file and not through DataGameUser, because a gift held only in memory would
    // look the same there.
    auto user = file.Record<DataGameUserSave>(DataGameUser::kSaveKey);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->loginTime, engine::LocalClock::Shared().Now().day);
    EXPECT_EQ(user->Hints, 7);
  }
  // Pressed while the gift is still opening; the hints were already added, so closing early must
  // neither drop nor double them.
  Click("Canvas/UITipDailyLogin/Panel/BtnOk");
  host.RunSeconds(1);
  EXPECT_FALSE(control->uiTipDailyLogin->IsShow());
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, 7);  // 5 of a new profile and 2 of day 1
  Reopen();  // and stored: the next start neither loses them nor gives the day again
  // A wait long enough for the gift to open if the day were counted again; a new day opens it
  // within half a second.
  host.RunSeconds(1);
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, 7);
  EXPECT_FALSE(control->uiTipDailyLogin->IsShow());
}

TEST_F(Home, TheSecondReturnOfTheDayRemindsOfTheDailyOnceAfterASecond) {
  // The first show of the day has been counted by now, so the next HomeAgain brings enterHomeTimes
  // to 2, the value that calls for the reminder.
  PastLoginGift();
  EXPECT_EQ(Reminders(), 0);
  HomeAgain();
  EXPECT_EQ(DataGameUser::Instance()->GetEnterHomeTimes(), 2);
  // The two waits enclose the delay: no reminder at 0.9 seconds after the helper returns, one at
  // 1.3.
  host.RunSeconds(0.9);
  EXPECT_EQ(Reminders(), 0);
  host.RunSeconds(0.4);
  EXPECT_EQ(Reminders(), 1);
  // The slot must be empty before the next return, or the old dialog would be counted as a second
  // reminder.
  control->uiTipDailyNoPlay->Close(false);
  host.RunFrames(2);
  ASSERT_EQ(Reminders(), 0);
  HomeAgain();
  host.RunSeconds(2);
  EXPECT_EQ(DataGameUser::Instance()->GetEnterHomeTimes(), 3);
  EXPECT_EQ(Reminders(), 0);  // once a day
}

TEST_F(Home, NoReminderWhenTodaysDailyIsWon) {
  PastLoginGift();
  EXPECT_TRUE(Shown("Canvas/UIHome/BtnDaily/Marker"));
  // This hook now reports state 1, a won daily, for any date. It is set before HomeAgain because
  // the home screen has to ask again on its next show to drop the marker.
  DailyBridge::Get().GetStateByDateTime = [](int, int) { return 1; };
  HomeAgain();
  EXPECT_FALSE(Shown("Canvas/UIHome/BtnDaily/Marker"));
  host.RunSeconds(2);
  EXPECT_EQ(Reminders(), 0);
}

TEST_F(Home, ALockedModeCardShowsItsThresholdAndIgnoresAClick) {
  PastLoginGift();
  Click("Canvas/UIHome/BtnPlay");
  host.RunSeconds(0.6);
  ASSERT_TRUE(control->uimenu->IsShow());
  EXPECT_EQ(Text("Canvas/UIMenu/Stars/Num"), "0");
  // Card names count from 1, so Mode6 is the mode at index 5, "Fashionable", with a threshold of
  // 150 against 0 stars.
  const std::string card = "Canvas/UIMenu/View/Row/Page0/Mode6";
  EXPECT_TRUE(Shown(card + "/Lock"));
  EXPECT_FALSE(Shown(card + "/Normal"));
  EXPECT_EQ(Text(card + "/Lock/ToUnlock"), "150 to unlock");
  EXPECT_EQ(Text(card + "/Lock/Title"), "Fashionable");
  Click(card);
  // The same time an open card needs to reach the level screen, so a click that was wrongly
  // accepted would have shown by then.
  host.RunSeconds(0.6);
  EXPECT_TRUE(control->uimenu->IsShow());
  EXPECT_FALSE(control->uilevel->IsShow());
  // Open modes: their progress.
  EXPECT_EQ(Text("Canvas/UIMenu/View/Row/Page0/Mode1/Normal/Progress/Num"), "0/60");
  EXPECT_TRUE(Shown("Canvas/UIMenu/View/Row/Page0/Mode5/Normal"));
  EXPECT_TRUE(Shown("Canvas/UIMenu/View/Row/Page1/Mode20/Lock"));
}

TEST_F(Home, AModeCardCountsItsFinishedLevels) {
  // The first 59 levels are changed in the loaded records and the last one through the store's own
  // method. All of this happens before the mode screen opens and counts them.
  for (int id = 1; id <= 59; ++id) Level("Cute", id)->levelState = Define::LevelState::isFinish;
  DataGameProgress::Instance()->SetGameModeLevelState("Cute", 60, Define::LevelState::isFinish);
  PastLoginGift();
  Click("Canvas/UIHome/BtnPlay");
  host.RunSeconds(0.6);
  EXPECT_EQ(Text("Canvas/UIMenu/View/Row/Page0/Mode3/Normal/Progress/Num"), "60/60");
  EXPECT_EQ(Text("Canvas/UIMenu/Stars/Num"), "60");
  Click("Canvas/UIMenu/View/Row/Page0/Mode3");
  host.RunSeconds(0.6);
  EXPECT_EQ(Text("Canvas/UILevel/Header/Title"), "Cute");
  // The 60 levels are spread over three pages numbered from 0, so level 60 is on Page2.
  EXPECT_TRUE(Shown("Canvas/UILevel/View/Row/Page2/Level60/Complete"));
  EXPECT_EQ(Text("Canvas/UILevel/View/Row/Page2/Level60/Complete/Num"), "60");
}

TEST_F(Home, TheBackKeysWalkBackFromTheLevelsToHome) {
  PastLoginGift();
  Click("Canvas/UIHome/BtnPlay");
  host.RunSeconds(0.6);
  Click("Canvas/UIMenu/View/Row/Page0/Mode2");
  host.RunSeconds(0.6);
  ASSERT_TRUE(control->uilevel->IsShow());
  host.PressBack();
  host.RunSeconds(0.6);
  EXPECT_TRUE(control->uimenu->IsShow());
  host.PressBack();
  host.RunSeconds(0.6);
  EXPECT_TRUE(control->uihome->IsShow());
  // Checked before the third press: the two earlier ones must have been used up by the level and
  // mode screens.
  EXPECT_EQ(host.CountLog("ShowQuit"), 0);
  host.PressBack();
  host.RunFrames(2);
  EXPECT_EQ(host.CountLog("ShowQuit"), 1);  // home alone: the quit flow
}

// The home screen with the services package behind the game's hooks, as the game starts it.
class HomeWithServices : public Home {
 protected:
  HomeWithServices() { app::ConnectGameServices(host.scene().FindRoot("Canvas")); }
  ~HomeWithServices() override { ServicesPort::Install(nullptr); }
  int QuitWindowsShown() {
    std::vector<VantorSDK::UIQuitWindow*> windows;
    host.scene().FindRoot("Canvas")->GetComponentsInChildren<VantorSDK::UIQuitWindow>(windows);
    return static_cast<int>(windows.size());
  }
};

// Three presses alternate between open, closed and open. The frames after each one let the window
// be made or removed before it is counted.
TEST_F(HomeWithServices, ABackPressWhileTheQuitWindowShowsClosesItInsteadOfMakingAnother) {
  PastLoginGift();
  host.PressBack();
  host.RunFrames(2);
  ASSERT_EQ(QuitWindowsShown(), 1);
  host.PressBack();
  host.RunFrames(2);
  EXPECT_EQ(QuitWindowsShown(), 0);
  EXPECT_TRUE(control->uihome->IsShow());  // the home screen stays
  host.PressBack();                        // and the next press asks again
  host.RunFrames(2);
  EXPECT_EQ(QuitWindowsShown(), 1);
}

// The hint of a video watched to its end is on file as the gift dialog opens: closing the game before
// its OK keeps it, and the OK adds nothing more.
TEST_F(Home, TheVideoGiftsHintIsOnFileBeforeItsOkAndOkAddsNothing) {
  services.calls.canWatchVideo = [] { return true; };
  services.calls.ShowRewardedVideo = [](std::function<void()> watched) { watched(); };
  PastLoginGift();
  const int before = DataGameUser::Instance()->GetDataGameUser().Hints;
  Click("Canvas/UIHome/BtnVideo");
  ASSERT_TRUE(
      host.RunUntil([&] { return control->uiTipGetGiftAds && control->uiTipGetGiftAds->IsShow(); }, 200));
  EXPECT_EQ(Text("Canvas/UITipGetGift/Panel/Amount"), "+1");
  {
    testing_support::StoreFile file(host.dataDir());
    auto user = file.Record<DataGameUserSave>(DataGameUser::kSaveKey);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->Hints, before + 1);
  }
  Reopen();  // closed before the OK
  host.RunSeconds(1);
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, before + 1);
  // OK on a video gift adds nothing beyond what its video booked.
  Click("Canvas/UIHome/BtnVideo");
  ASSERT_TRUE(
      host.RunUntil([&] { return control->uiTipGetGiftAds && control->uiTipGetGiftAds->IsShow(); }, 200));
  host.RunSeconds(0.6);
  Click("Canvas/UITipGetGift/Panel/BtnOK");
  host.RunSeconds(0.6);
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, before + 2);
}

TEST_F(Home, WithoutAVideoTheVideoButtonShowsTheUnavailableTipOnce) {
  PastLoginGift();
  Click("Canvas/UIHome/BtnVideo");
  host.RunSeconds(0.5);
  EXPECT_TRUE(control->uiTipVideoUnavailable->IsShow());
  EXPECT_EQ(host.CountLog("AdSdk.Instance.canWatchVideo: False"), 1);
  // The tip is still open here, so this click must not ask for a video again and the log count
  // stays at 1.
  Click("Canvas/UIHome/BtnVideo");
  EXPECT_EQ(host.CountLog("AdSdk.Instance.canWatchVideo: False"), 1);
}

// Uses no fixture because the screen size has to be set before the scene is built, and each width
// needs a scene of its own.
TEST(LevelGrid, AnEightHundredWideScreenGetsMoreAir) {
  // Each row gives a width, the expected padding and the expected spacing; 800 gets smaller
  // padding and wider gaps than 720, at the same height of 1280.
  for (auto [w, inset, spacing] :
       {std::tuple{800, 25.0f, engine::Vec2{40, 45}}, {720, 40.0f, engine::Vec2{30, 28}}}) {
    testing_support::TestHost host;
    engine::PlatformInfo::SetScreenSize(w, 1280);
    BuildMainScene(host.scene());
    auto* level = UIControl::gUIControl->uilevel.get();
    ASSERT_EQ(level->uiLevelItemLayout.size(), 3u);
    for (auto& page : level->uiLevelItemLayout) {
      EXPECT_FLOAT_EQ(page->grid->padding.y, inset) << w;
      EXPECT_FLOAT_EQ(page->grid->spacing.x, spacing.x) << w;
      EXPECT_FLOAT_EQ(page->grid->spacing.y, spacing.y) << w;
    }
    // The size is static state that outlives the host, so it is reset before the next width and
    // the next test.
    engine::PlatformInfo::Reset();
  }
}

class Options : public ScreensFixture {};

TEST_F(Options, TheStoredThemeIsMarkedAndAChoiceIsStoredAtOnce) {
  DataGameUser::Instance()->SetUserTheme(2);
  PastLoginGift();
  Click("Canvas/UIHome/BtnOption");
  host.RunSeconds(0.5);
  EXPECT_EQ(host.Find("Canvas/UIOption/Panel/ThemeShown")->image->sprite, "previews/mj02");
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Shown("Canvas/UIOption/Panel/Theme" + n + "/Mark"), i == 2);
  }
  Click("Canvas/UIOption/Panel/Theme3");
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Theme, 3);
  EXPECT_EQ(host.Find("Canvas/UIOption/Panel/ThemeShown")->image->sprite, "previews/mj03");
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Shown("Canvas/UIOption/Panel/Theme" + n + "/Mark"), i == 3);
  }
}

// The home screen's decoration tiles are drawn in the chosen theme: the stored one when it shows, and a
// theme chosen in the options over it once they close.
TEST_F(Options, TheHomeScreensTilesAreDrawnInTheChosenTheme) {
  auto tiles = [&](int theme) {
    engine::Node* row = host.Find("Canvas/UIHome/Tiles");
    ASSERT_NE(row, nullptr);
    ASSERT_GT(row->childCount(), 0u);
    for (size_t i = 0; i < row->childCount(); ++i) {
      engine::Node* tile = row->child(i);
      EXPECT_EQ(tile->Find("Body")->image->sprite, ThemeFaces::Body(theme)) << tile->name;
      const std::string face = tile->Find("Face")->image->sprite;
      const auto& faces = ThemeFaces::Faces(theme);
      EXPECT_NE(std::find(faces.begin(), faces.end(), face), faces.end()) << tile->name << " shows " << face;
    }
  };
  // The same face in every theme: the n-th of the theme's faces.
  auto faceIndex = [&](const std::string& path, int theme) {
    const auto& faces = ThemeFaces::Faces(theme);
    return std::find(faces.begin(), faces.end(), host.Find(path)->image->sprite) - faces.begin();
  };
  DataGameUser::Instance()->SetUserTheme(2);
  Reopen();  // the next start, with theme 2 stored
  PastLoginGift();
  tiles(2);
  const auto index = faceIndex("Canvas/UIHome/Tiles/Tile1/Face", 2);
  Click("Canvas/UIHome/BtnOption");
  host.RunSeconds(0.5);
  Click("Canvas/UIOption/Panel/Theme3");
  Click("Canvas/UIOption/Panel/BtnDone");
  host.RunSeconds(0.5);
  tiles(3);
  EXPECT_EQ(faceIndex("Canvas/UIHome/Tiles/Tile1/Face", 3), index);
}

TEST_F(Options, TheSwitchesStoreSoundAndMusicAndMusicFollowsAtOnce) {
  PastLoginGift();
  Click("Canvas/UIHome/BtnOption");
  host.RunSeconds(0.5);
  EXPECT_TRUE(Shown("Canvas/UIOption/Panel/MusicRow/ToggleMusic/On"));
  Click("Canvas/UIOption/Panel/MusicRow/ToggleMusic");
  // Both the stored setting and the playing music are checked without running a frame; storing the
  // switch alone would not be enough.
  EXPECT_FALSE(DataSetting::Instance()->GetGameMusic());
  EXPECT_FALSE(engine::Audio::Get().IsMusicPlaying());
  EXPECT_FALSE(Shown("Canvas/UIOption/Panel/MusicRow/ToggleMusic/On"));
  Click("Canvas/UIOption/Panel/MusicRow/ToggleMusic");
  EXPECT_TRUE(DataSetting::Instance()->GetGameMusic());
  EXPECT_TRUE(engine::Audio::Get().IsMusicPlaying());
  Click("Canvas/UIOption/Panel/SoundRow/ToggleSound");
  EXPECT_FALSE(DataSetting::Instance()->GetGameSound());
  // The log line carries the state after the click: sound was on, so it reads False.
  EXPECT_EQ(host.CountLog("ToggleSound is False"), 1);
}

TEST_F(Options, TheRateDialogStartsWithNoStarAndItsCloseMarksTheAppRated) {
  bool ratedFlag = false;
  int callbacks = 0;
  services.calls.SetIsRated = [&](bool r) { ratedFlag = r; };
  PastLoginGift();
  for (int round = 0; round < 2; ++round) {
    control->ShowTipRate();
    control->uiTipRate->SetClickCallback([&] { ++callbacks; });
    host.RunSeconds(0.5);
    for (int i = 1; i <= 5; ++i)
      EXPECT_FALSE(host.Find("Canvas/UITipRate/Panel/Stars/Star" + std::to_string(i))->toggle->isOn) << round;
    if (round == 0) {
      Click("Canvas/UITipRate/Panel/Stars/Star2");
      host.RunSeconds(0.6);
    } else {
      Click("Canvas/UITipRate/Panel/BtnClose");
      host.RunSeconds(0.6);
    }
    EXPECT_FALSE(control->uiTipRate->IsShow());
  }
  EXPECT_TRUE(ratedFlag);
  EXPECT_EQ(callbacks, 2);
}

}  // namespace

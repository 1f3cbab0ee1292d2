#include <chrono>

#include "engine/scene/UIEvents.h"
#include "game/board/DataLevelCsv.h"
#include "tests/game/DailyFixture.h"

namespace {

class CalendarTest : public DailyFixture {
 protected:
  // The slot counts from zero with Monday first, so it equals the number of hidden cells before
  // day 1, and -1 means no day is shown.
  int FirstShownSlot() {
    for (size_t k = 0; k < calendar->dayList.size(); ++k)
      if (calendar->dayList[k]->mDay->activeSelf()) return static_cast<int>(k);
    return -1;
  }
  engine::Vec2 CellSize() { return calendar->mDateListGrid->grid->cellSize; }
  void Select(int day) {
    UIDailyItem* cell = CellOfDay(day);
    ASSERT_NE(cell, nullptr) << day;
    cell->OnItemClick();
  }
  std::string Look() {
    const bool done = Active(calendar->btnDoneGo), play = Active(calendar->btnPlayGo),
               video = Active(calendar->btnVideoGo);
    // Exactly one of the three buttons may be active. None or several gives "mixed", which matches
    // no expected look and so fails the comparison.
    if (done + play + video != 1) return "mixed";
    return done ? "done" : play ? "play" : "video";
  }
};

}  // namespace

// The calendar against the standard library's own calendar: for every month of 2024..2031 the weekday of
// the 1st, the month's length and the number of rows a Monday-first grid needs, and where the drawing puts
// day 1 and which cell size it picks.
TEST_F(CalendarTest, MonthLayoutAgreesWithTheStandardCalendarFor2024To2031) {
  using namespace std::chrono;
  Build();
  int sixRowMonths = 0, fourRowMonths = 0;
  for (int y = 2024; y <= 2031; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(m));
      const year_month_day first{year{y} / month{m} / day{1}};
      const unsigned isoWeekday = weekday{sys_days{first}}.iso_encoding();  // Monday 1 .. Sunday 7
      const unsigned days = static_cast<unsigned>((year_month_day_last{year{y} / month{m} / last}).day());
      // The blank slots before day 1 plus the days, rounded up to whole weeks: 31 days from a
      // Saturday give (5 + 31 + 6) / 7 = 6, and 28 days from a Monday give 34 / 7 = 4.
      const int rows = static_cast<int>((isoWeekday - 1 + days + 6) / 7);
      EXPECT_EQ(UIDailyChallenge::WeekdayMondayFirst(y, static_cast<int>(m), 1),
                static_cast<int>(isoWeekday));
      EXPECT_EQ(engine::DaysInMonth(y, static_cast<int>(m)), static_cast<int>(days));
      // A four-row month (a 28-day February from a Monday) is drawn at the five-row size.
      ASSERT_LE(rows, 6);
      EXPECT_EQ(UIDailyChallenge::getWeekCount(static_cast<int>(days), static_cast<int>(isoWeekday)),
                rows == 6 ? 6 : 5);

      const DataDailyChallengeSave record(y, static_cast<int>(m), static_cast<int>(days));
      // The month is drawn straight from a record, so all 96 months are covered without moving the
      // clock.
      calendar->UpdateItemState(record);
      EXPECT_EQ(FirstShownSlot(), static_cast<int>(isoWeekday) - 1);
      EXPECT_EQ(Shown().size(), days);
      EXPECT_EQ(Shown().back()->date.day, static_cast<int>(days));
      EXPECT_EQ(CellSize().x, 80);
      EXPECT_EQ(CellSize().y, rows == 6 ? 71 : 85);
      sixRowMonths += rows == 6;
      fourRowMonths += rows == 4;
    }
  }
  // These totals show that the loop really met the rare shapes, so the six-row and four-row
  // branches above were exercised.
  EXPECT_EQ(sixRowMonths, 19);
  EXPECT_EQ(fourRowMonths, 1);  // February 2027
}

TEST_F(CalendarTest, WeekCountTable) {
  struct Case {
    int days, weekday, rows;
  };
  // The edge is 35 slots: 30 days from a Saturday fill 5 + 30 = 35 and stay at five rows, while 31
  // days need a sixth. From a Sunday the limit is 29 days, as 6 + 29 = 35.
  for (Case c : {Case{31, 6, 6}, Case{30, 6, 5}, Case{31, 7, 6}, Case{30, 7, 6}, Case{29, 7, 5},
                 Case{28, 1, 5}, Case{31, 5, 5}}) {
    EXPECT_EQ(UIDailyChallenge::getWeekCount(c.days, c.weekday), c.rows) << c.days << " " << c.weekday;
  }
}

TEST_F(CalendarTest, DayOneOnAMondayTakesTheFirstSlotAndOnASundayTheSeventh) {
  // June 2026 begins on a Monday (30 days, five rows); March 2026 on a Sunday (31 days, six rows).
  SetToday(2026, 6, 10);
  Build();
  OpenCalendarFromHome();
  EXPECT_EQ(FirstShownSlot(), 0);
  EXPECT_EQ(CellSize().y, 85);
  EXPECT_EQ(Text(calendar->mMonthName), "June");
  calendar->UpdateItemState(DataDailyChallengeSave(2026, 3, 31));
  // A Sunday is the seventh weekday, so six slots stay hidden before day 1.
  EXPECT_EQ(FirstShownSlot(), 6);
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(calendar->dayList[k]->mDay->activeSelf());
  EXPECT_EQ(CellSize().y, 71);
}

TEST_F(CalendarTest, OnThe20thDaysUpToTomorrowAreOpenAndThePreviousMonthIsAllOpen) {
  SetToday(2026, 12, 20);
  Build();
  OpenCalendarFromHome();
  ASSERT_EQ(Shown().size(), 31u);
  for (UIDailyItem* c : Shown()) {
    SCOPED_TRACE(c->date.day);
    // Tomorrow counts as open too, so on the 20th the last open day is 21. State 0 is an open day
    // not yet won and -1 a locked one.
    const bool open = c->date.day <= 21;
    EXPECT_EQ(c->state, open ? 0 : -1);
    EXPECT_EQ(Active(c->mOpen), open);
    EXPECT_EQ(Active(c->mLock), !open);
    EXPECT_EQ(Text(c->mText), std::to_string(c->date.day));
  }
  // Drawn twice on the first show: when its scene starts and before it is shown.
  EXPECT_EQ(host.CountLog("state: -1, begindayofweek: 2, today: 20, dayIndex: 22"), 2);
  // A locked day cannot be selected.
  CellOfDay(25)->OnItemClick();
  // The tap on the locked day leaves the selection on today.
  EXPECT_EQ(DataDailyChallenge::Instance()->selectedDate.day, 20);
  calendar->BtnPrevious();
  ASSERT_EQ(Shown().size(), 30u);
  for (UIDailyItem* c : Shown()) EXPECT_EQ(c->state, 0) << c->date.day;
}

TEST_F(CalendarTest, SelectionPanelForTodayYesterdayAndAWonDay) {
  Build();
  auto* daily = DataDailyChallenge::Instance();
  // A win is booked on the selected date, so the test moves the selection to the 15th, books the
  // win there, and then moves it back to today.
  engine::MakeLocalDateTime(2026, 12, 15, 0, 0, 0, daily->selectedDate);
  daily->SetWinCurrentSelectedDaily();
  // With the crown marked as already shown, the drawing puts the medal up at once instead of
  // starting the award.
  daily->SetHaveShowCrown(daily->selectedDate, true);
  engine::MakeLocalDateTime(2026, 12, 22, 10, 0, 0, daily->selectedDate);
  OpenCalendarFromHome();
  EXPECT_EQ(Text(calendar->mDateText), "Today December 22");
  // Today is selected by the drawing.
  ASSERT_TRUE(Active(CellOfDay(22)->mSelected));
  EXPECT_EQ(Text(calendar->IsComplete), "Unsolved");
  EXPECT_EQ(Look(), "play");
  EXPECT_FALSE(Active(calendar->imgCrown));
  EXPECT_EQ(Text(calendar->mSelectedDate), "2026 December 22");
  Select(21);
  // Yesterday is open but is not today, so it is offered through a video instead of the play
  // button.
  EXPECT_EQ(Look(), "video");
  EXPECT_EQ(Text(calendar->IsComplete), "Unsolved");
  EXPECT_FALSE(Active(CellOfDay(22)->mSelected));
  Select(15);
  EXPECT_EQ(Look(), "done");
  EXPECT_EQ(Text(calendar->IsComplete), "Solved");
  EXPECT_TRUE(Active(calendar->imgCrown));
  EXPECT_TRUE(Active(CellOfDay(15)->medals[0]));
  EXPECT_EQ(DataDailyChallenge::Instance()->selectedDate.day, 15);
}

TEST_F(CalendarTest, PlayDailyPicksDifficultyAndLevelByMonth) {
  struct Case {
    int month, day;
    const char* mode;
    int level;
  };
  for (Case c : {Case{3, 5, "DailyEasy", 67}, Case{5, 5, "DailyNormal", 5}, Case{12, 31, "DailyHard", 124},
                 Case{1, 1, "DailyEasy", 1}, Case{8, 31, "DailyNormal", 124}}) {
    SCOPED_TRACE(c.mode + std::to_string(c.level));
    EXPECT_EQ(UIDailyChallenge::DailyLevelNumber(c.month, c.day), c.level);
  }
  for (Case c : {Case{3, 5, "DailyEasy", 67}, Case{5, 5, "DailyNormal", 5}, Case{12, 31, "DailyHard", 124}}) {
    SCOPED_TRACE(c.mode);
    SetToday(2026, c.month, c.day);
    host.Restart();
    Build();
    OpenCalendarFromHome();
    calendar->PlayDaily();  // today plays at once
    ASSERT_NE(control->mPresentMode, nullptr);
    EXPECT_EQ(control->mPresentMode->gameModeName, c.mode);
    EXPECT_EQ(control->uigame->Session().level, c.level);
    ASSERT_NE(control->mDailyLevel, nullptr);
    EXPECT_EQ(control->mDailyLevel->id, c.level);
    EXPECT_EQ(control->mDailyLevel->levelState, Define::LevelState::unLock);
    host.RunSeconds(0.6);
    EXPECT_FALSE(calendar->IsShow());
    EXPECT_TRUE(control->uigame->IsShow());
    EXPECT_EQ(control->uigame->parentDialog.get(), calendar);
    EXPECT_EQ(control->gameMode, Define::GameMode::daily);
  }
  // Every date's level exists in its daily file.
  auto* levels = DataLevelCsv::Instance();
  for (const char* n : {DataLevelCsv::dconf1, DataLevelCsv::dconf2, DataLevelCsv::dconf3})
    levels->InitData("daily", n);
  for (int chapter = 1; chapter <= 3; ++chapter)
    EXPECT_FALSE(levels->GetLevelData("daily", chapter, 124).empty()) << chapter;
}

TEST_F(CalendarTest, ADailyTaskOfAnyDifficultyAndLevelCanBeSelectedAndOpened) {
  for (int month = 1; month <= 12; ++month)
    EXPECT_EQ(UIDailyChallenge::DifficultyOfMonth(month), month <= 4 ? 1 : month <= 8 ? 2 : 3) << month;
  Build();
  OpenCalendarFromHome();
  DataGameUser* user = DataGameUser::Instance();
  struct Case {
    int difficulty, level;
    const char* mode;
  };
  for (Case c : {Case{1, 62, "DailyEasy"}, Case{2, 124, "DailyNormal"}, Case{3, 1, "DailyHard"}}) {
    SCOPED_TRACE(c.mode);
    calendar->SelectDailyTask(c.difficulty, c.level);
    ASSERT_NE(control->mPresentMode, nullptr);
    EXPECT_EQ(control->mPresentMode->gameModeName, c.mode);
    EXPECT_EQ(control->mPresentMode->id, c.difficulty);
    EXPECT_EQ(control->uigame->Session().level, c.level);
    DataGameLevelSave* task = c.difficulty == 1   ? user->GetUserEasyDailyTask()
                              : c.difficulty == 2 ? user->GetUserNormalDailyTask()
                                                  : user->GetUserHardDailyTask();
    EXPECT_EQ(control->mDailyLevel, task);
    EXPECT_EQ(task->id, c.level);
    EXPECT_EQ(task->levelState, Define::LevelState::unLock);
  }
  // The tasks of the other difficulties keep what was set for them.
  EXPECT_EQ(user->GetUserEasyDailyTask()->id, 62);
  EXPECT_EQ(user->GetUserNormalDailyTask()->id, 124);
  calendar->OpenGame();
  host.RunSeconds(0.6);
  EXPECT_FALSE(calendar->IsShow());
  EXPECT_TRUE(control->uigame->IsShow());
  EXPECT_EQ(control->uigame->parentDialog.get(), calendar);
  EXPECT_EQ(control->gameMode, Define::GameMode::daily);
}

TEST_F(CalendarTest, AnotherOpenDayNeedsAVideoAndAdsOffOpenTheUnavailableTipOnce) {
  Build();
  OpenCalendarFromHome();
  Select(21);
  host.ClearLogs();
  calendar->PlayDaily();
  EXPECT_TRUE(videoUnavailable->IsShow());
  EXPECT_EQ(host.CountLog("AdSdk.Instance.canWatchVideo: False"), 1);
  calendar->PlayDaily();  // the tip is visible: nothing more
  EXPECT_EQ(host.CountLog("AdSdk.Instance.canWatchVideo: False"), 1);
  host.RunSeconds(0.6);
  EXPECT_TRUE(calendar->IsShow());
  EXPECT_FALSE(control->uigame->IsShow());
  // The task and present level are set before the video question, as the button does.
  EXPECT_EQ(control->uigame->Session().level, 93 + 21);
}

TEST_F(CalendarTest, VideoPathOnlyOnAndroidAndTheGameOnlyAfterAWatchedVideo) {
  Build();
  std::function<void()> finish;
  int shown = 0;
  testing_support::TestServicesPort services;
  services.calls.canWatchVideo = [] { return true; };
  services.calls.ShowRewardedVideo = [&](std::function<void()> cb) {
    ++shown;
    finish = std::move(cb);
  };
  OpenCalendarFromHome();
  Select(3);
  DialogPlatform::SetIsAndroid([] { return false; });
  calendar->PlayDaily();
  EXPECT_EQ(shown, 0);
  DialogPlatform::SetIsAndroid([] { return true; });
  videoOpen->Show(false);
  calendar->PlayDaily();  // the video-opening tip is up: nothing
  EXPECT_EQ(shown, 0);
  videoOpen->Close(false);
  calendar->PlayDaily();
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(host.CountLog("AdSdk.Instance.canWatchVideo: True"), 1);
  host.RunSeconds(0.6);
  EXPECT_TRUE(calendar->IsShow());  // not watched to the end: no game
  finish();
  host.RunSeconds(0.6);
  EXPECT_TRUE(control->uigame->IsShow());
  EXPECT_EQ(control->uigame->Session().level, 93 + 3);
}

TEST_F(CalendarTest, AWonDayGetsItsAwardOnceAndThenItsMedal) {
  Build();
  OpenCalendarFromHome();
  calendar->PlayDaily();
  host.RunSeconds(0.6);
  ASSERT_TRUE(control->uigame->IsShow());
  // The win flow books the day; the game screen closes and its parent, the calendar, comes back.
  DataDailyChallenge::Instance()->SetWinCurrentSelectedDaily();
  // The hint count is taken before the award so that the end of the test can show that a crown
  // adds no hints.
  const int hints = Hints();
  host.ClearLogs();
  control->uigame->Close(true);
  host.RunSeconds(0.3);
  ASSERT_TRUE(calendar->IsShow());
  UIDailyItem* cell = CellOfDay(22);
  // Until the award is confirmed the medal stays hidden. The drawing has already noticed the win,
  // as the log shows, but the gift dialog comes only after a further delay.
  EXPECT_FALSE(Active(cell->medals[0]));
  EXPECT_EQ(host.CountLog("SSSONE"), 1);
  EXPECT_EQ(Gift(), nullptr);
  host.RunSeconds(0.6);
  ASSERT_NE(Gift(), nullptr);
  EXPECT_TRUE(Active(Gift()->imgCrown));
  EXPECT_FALSE(Active(Gift()->Icon_hit));
  EXPECT_EQ(Text(Gift()->mTipsNum), "");
  EXPECT_EQ(Text(Gift()->mTipsDesc), "Congratulations!\nFinish the Daily!");
  // Showing the gift records nothing. The crown counts as shown only once OK is pressed.
  EXPECT_FALSE(DataDailyChallenge::Instance()->GetStateByShowCrown(12, 22));
  host.RunSeconds(0.5);
  Gift()->OKBtn();
  EXPECT_TRUE(DataDailyChallenge::Instance()->GetStateByShowCrown(12, 22));
  host.RunSeconds(0.3);
  // The medal follows OK with a delay: it is still hidden after 0.3 seconds and visible by 0.6.
  EXPECT_FALSE(Active(cell->medals[0]));
  host.RunSeconds(0.3);
  EXPECT_TRUE(Active(cell->medals[0]));
  EXPECT_EQ(Hints(), hints);
  EXPECT_EQ(Gift(), nullptr);  // destroyed after its close
  // The next drawing shows the medal at once and no award.
  host.ClearLogs();
  // December is the newest month, so calling BtnNext directly just draws it again.
  calendar->BtnNext();
  EXPECT_TRUE(Active(CellOfDay(22)->medals[0]));
  host.RunSeconds(1.0);
  EXPECT_EQ(Gift(), nullptr);
  EXPECT_EQ(host.CountLog("SSSONE"), 0);
  EXPECT_EQ(Look(), "done");
}

// Only OK marks the crown as shown. Closing the gift any other way leaves the day won but without
// its award, so the next drawing finds it again.
TEST_F(CalendarTest, AnAwardLeftBeforeItsOkComesAgainAtTheNextDraw) {
  Build();
  DataDailyChallenge::Instance()->SetWinCurrentSelectedDaily();
  OpenCalendarFromHome();
  host.RunSeconds(0.7);
  ASSERT_NE(Gift(), nullptr);
  Gift()->Close(false);  // gone without OK
  host.RunFrames(2);
  host.ClearLogs();
  calendar->BtnNext();
  EXPECT_EQ(host.CountLog("SSSONE"), 1);
  host.RunSeconds(0.7);
  EXPECT_NE(Gift(), nullptr);
}

TEST_F(CalendarTest, PreviousSelectsTheLastDayAndNextKeepsThatSelection) {
  Build();
  OpenCalendarFromHome();
  EXPECT_FALSE(Active(calendar->btnNextMonth));
  EXPECT_TRUE(Active(calendar->btnNextLock));
  EXPECT_TRUE(Active(calendar->btnPreviousMonth));
  EXPECT_FALSE(Active(calendar->btnPreviousLock));
  host.ClearLogs();
  calendar->BtnPrevious();
  EXPECT_EQ(Text(calendar->mMonthName), "November");
  EXPECT_EQ(host.CountLog("item == null? False, dt:2026-11-30T00:00:00"), 1);
  auto* daily = DataDailyChallenge::Instance();
  EXPECT_EQ(daily->selectedDate.month, 11);
  EXPECT_EQ(daily->selectedDate.day, 30);
  EXPECT_TRUE(Active(CellOfDay(30)->mSelected));
  EXPECT_EQ(Look(), "video");
  EXPECT_TRUE(Active(calendar->btnNextMonth));
  EXPECT_FALSE(Active(calendar->btnNextLock));
  EXPECT_FALSE(Active(calendar->btnPreviousMonth));
  EXPECT_TRUE(Active(calendar->btnPreviousLock));
  calendar->BtnNext();
  EXPECT_EQ(Text(calendar->mMonthName), "December");
  EXPECT_EQ(daily->selectedDate.month, 11);
  EXPECT_EQ(daily->selectedDate.day, 30);
  for (UIDailyItem* c : Shown()) EXPECT_FALSE(Active(c->mSelected)) << c->date.day;
  // Playing still plays the selected November day.
  calendar->PlayDaily();
  EXPECT_EQ(control->uigame->Session().level, 2 * 31 + 30);
  EXPECT_EQ(control->mPresentMode->gameModeName, "DailyHard");
}

TEST_F(CalendarTest, ClicksOnTheTemplateButtonsReachTheCalendar) {
  Build();
  OpenCalendarFromHome();
  // These clicks go through the button nodes, so they test the wiring in the template as well as
  // the methods behind it.
  ASSERT_TRUE(host.Click("Canvas/UIDailyChallenge/Content/Prev/BtnPrevious")) << host.lastError;
  EXPECT_EQ(Text(calendar->mMonthName), "November");
  ASSERT_TRUE(host.Click("Canvas/UIDailyChallenge/Content/Next/BtnNext")) << host.lastError;
  EXPECT_EQ(Text(calendar->mMonthName), "December");
  // The 43 cells share one name, so a tap goes to the node itself rather than to a path.
  ASSERT_TRUE(engine::UIEvents::Click(CellOfDay(21)->mDay.get()));
  EXPECT_EQ(DataDailyChallenge::Instance()->selectedDate.day, 21);
  ASSERT_TRUE(host.Click("Canvas/UIDailyChallenge/Content/BtnClose")) << host.lastError;
  host.RunSeconds(0.6);
  EXPECT_FALSE(calendar->IsShow());
  EXPECT_TRUE(home->IsShow());
}

TEST_F(CalendarTest, OlderDailyScreenOpensByStarsAndPlaysTheTask) {
  Build();
  auto* user = DataGameUser::Instance();
  user->SetUserEasyDailyTask(DataGameLevelSave(7, Define::LevelState::unLock));
  user->SetUserNormalDailyTask(DataGameLevelSave(7, Define::LevelState::isFinish));
  UIDaily* old = control->uiDaily.get();
  control->ShowDaily();
  host.RunSeconds(0.5);
  EXPECT_TRUE(Active(old->mNormalLock));
  EXPECT_TRUE(Active(old->mHardLock));
  EXPECT_EQ(Text(old->mEasyLevelTxt), "0/1");
  EXPECT_EQ(Text(old->mNormalLevelTxt), "1/1");
  old->DailyNormal();  // locked below 60 stars
  EXPECT_FALSE(control->uiTipSolved->IsShow());
  old->DailyEasy();
  host.RunSeconds(0.6);
  EXPECT_TRUE(control->uigame->IsShow());
  EXPECT_EQ(control->mPresentMode->gameModeName, "DailyEasy");
  EXPECT_EQ(control->uigame->Session().level, 7);
  EXPECT_EQ(control->mDailyLevel, user->GetUserEasyDailyTask());
}

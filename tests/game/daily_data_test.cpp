/*
 * Checks that daily-challenge progress is kept in one stored JSON record per month, and that wins
 * and crown marks reach the right record and outlast a restart. Only the current and the previous
 * month are held at a time, both chosen from the date set before the instance is fetched. A test
 * usually fixes that date, moves selectedDate or calls a setter, then compares the record in
 * memory with the stored text. After a restart the instance has to be fetched again before its
 * state is read.
 */
#include <chrono>
#include <string>

#include "game/progress/DataDailyChallenge.h"
#include "tests/game/ProgressFixture.h"

namespace {

// The helpers build the expected JSON by hand instead of through the game's own writer, so a
// change to the stored format fails these tests.
class DailyDataTest : public ProgressTest {
 protected:
  // The date must be set before the restart: the instance fetched afterwards takes its two months
  // and its selected day from it.
  DataDailyChallenge* Open(int year, int month, int day) {
    SetToday(year, month, day);
    host.Restart();
    return DataDailyChallenge::Instance();
  }
  // The comma goes before every entry but the first, so Zeros(3) gives "0,0,0" and Zeros(0) gives
  // an empty string.
  static std::string Zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i ? ",0" : "0";
    return s;
  }
  static std::string Falses(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i ? ",false" : "false";
    return s;
  }
  // The text is compared whole, so field order and the lack of spaces count. The key joins year
  // and month without padding: March 2026 is "20263", December 2026 is "202612".
  static std::string NewRecord(int year, int month, int days) {
    return R"({"dailySaveStr":")" + std::to_string(year) + std::to_string(month) + R"(","year":)" +
           std::to_string(year) + R"(,"month":)" + std::to_string(month) + R"(,"dayRecords":[)" +
           Zeros(days) + R"(],"isShowCrown":[)" + Falses(days) + "]}";
  }
};

}  // namespace

TEST_F(DailyDataTest, FirstRunInMarchMakesMarchAndFebruaryUnderTheirKeys) {
  struct Case {
    int year;
    int februaryDays;
  };
  // 2028 is a leap year, so its February record needs 29 entries where that of 2026 needs 28.
  for (Case c : {Case{2026, 28}, Case{2028, 29}}) {
    SCOPED_TRACE(c.year);
    auto* daily = Open(c.year, 3, 9);
    EXPECT_EQ(daily->thisMonthSave().dailySaveStr, std::to_string(c.year) + "3");
    EXPECT_EQ(daily->thisMonthSave().DayCount(), 31);
    EXPECT_EQ(daily->lastMonthSave().dailySaveStr, std::to_string(c.year) + "2");
    EXPECT_EQ(daily->lastMonthSave().DayCount(), c.februaryDays);
    // Both months are written on first opening, before any win is recorded.
    EXPECT_EQ(Stored(std::to_string(c.year) + "3"), NewRecord(c.year, 3, 31));
    EXPECT_EQ(Stored(std::to_string(c.year) + "2"), NewRecord(c.year, 2, c.februaryDays));
    EXPECT_EQ(daily->selectedDate.year, c.year);
    EXPECT_EQ(daily->selectedDate.month, 3);
    EXPECT_EQ(daily->selectedDate.day, 9);
  }
}

TEST_F(DailyDataTest, FirstRunInJanuaryTakesDecemberOfTheYearBefore) {
  auto* daily = Open(2027, 1, 31);
  EXPECT_EQ(daily->thisMonthSave().dailySaveStr, "20271");
  EXPECT_EQ(daily->lastMonthSave().dailySaveStr, "202612");
  EXPECT_EQ(daily->lastMonthSave().year, 2026);
  EXPECT_EQ(daily->lastMonthSave().month, 12);
  EXPECT_EQ(Stored("202612"), NewRecord(2026, 12, 31));
}

TEST_F(DailyDataTest, PreviousMonthKeepsTheDayOrTakesTheLastOne) {
  struct Case {
    int y, m, d, wantY, wantM, wantD;
  };
  // A day missing from the earlier month is cut to its last one: 31 March 2026 gives 28 February,
  // 30 March 2024 gives 29 February. 15 January 2027 keeps its day and steps back a year.
  for (Case c : {Case{2026, 3, 31, 2026, 2, 28}, Case{2024, 3, 30, 2024, 2, 29},
                 Case{2027, 1, 15, 2026, 12, 15}, Case{2026, 7, 31, 2026, 6, 30}}) {
    engine::LocalDateTime at;
    ASSERT_TRUE(engine::MakeLocalDateTime(c.y, c.m, c.d, 8, 30, 0, at));
    const engine::LocalDateTime p = DataDailyChallenge::PreviousMonth(at);
    EXPECT_EQ(p.year, c.wantY);
    EXPECT_EQ(p.month, c.wantM);
    EXPECT_EQ(p.day, c.wantD);
    EXPECT_EQ(p.hour, 8);
  }
}

TEST_F(DailyDataTest, WinningTheSelectedDayTwiceLeavesItWonAndSurvivesARestart) {
  auto* daily = Open(2026, 3, 9);
  daily->SetWinCurrentSelectedDaily();
  daily->SetWinCurrentSelectedDaily();
  // Records count from 0 and days from 1, so day 9 is entry 8. The second win must leave 1,
  // neither adding up to 2 nor switching back to 0.
  EXPECT_EQ(daily->thisMonthSave().dayRecords[8], 1);
  EXPECT_EQ(daily->GetStateByDateTime(3, 9), 1);
  EXPECT_EQ(daily->GetStateByDateTime(3, 10), 0);
  // What is read after this point can only have come from storage.
  host.Restart();
  daily = DataDailyChallenge::Instance();
  EXPECT_EQ(daily->GetStateByDateTime(3, 9), 1);
  EXPECT_EQ(daily->thisMonthSave().dayRecords[8], 1);
}

TEST_F(DailyDataTest, WinOfASelectedDayInThePreviousMonthMarksThatRecord) {
  auto* daily = Open(2026, 3, 9);
  // The win goes to the month of selectedDate, not to today's month, so 28 February fills entry 27
  // of the previous record.
  ASSERT_TRUE(engine::MakeLocalDateTime(2026, 2, 28, 0, 0, 0, daily->selectedDate));
  daily->SetWinCurrentSelectedDaily();
  EXPECT_EQ(daily->lastMonthSave().dayRecords[27], 1);
  EXPECT_EQ(daily->GetStateByDateTime(2, 28), 1);
  EXPECT_EQ(daily->GetStateByDateTime(3, 28), 0);
  // Comparing addresses proves that the selected data is the held record itself and not a copy.
  EXPECT_EQ(&daily->GetSelectedData(), &daily->lastMonthSave());
}

TEST_F(DailyDataTest, MonthsThatAreNeitherCurrentNorPreviousReadThePreviousRecord) {
  auto* daily = Open(2026, 3, 9);
  ASSERT_TRUE(engine::MakeLocalDateTime(2026, 2, 3, 0, 0, 0, daily->selectedDate));
  // This win on the 3rd is the mark that the look-ups for months 5 and 11 find below; month 3
  // matches the current record and stays 0.
  daily->SetWinCurrentSelectedDaily();
  // Only the month number is compared: May, or February of another year, both land on February 2026.
  EXPECT_EQ(&daily->GetDataDailyChallengeSave(5), &daily->lastMonthSave());
  EXPECT_EQ(&daily->GetDataDailyChallengeSave(0), &daily->lastMonthSave());
  EXPECT_EQ(daily->GetStateByDateTime(5, 3), 1);
  EXPECT_EQ(daily->GetStateByDateTime(11, 3), 1);
  EXPECT_EQ(daily->GetStateByDateTime(3, 3), 0);
}

TEST_F(DailyDataTest, DaysOutsideTheRecordAreRefusedWithALogLineAndChangeNothing) {
  auto* daily = Open(2026, 3, 9);
  // Both stored texts are captured before the refused calls, so the comparison at the end shows
  // that none of them changed a record.
  const std::string march = Stored("20263");
  const std::string february = Stored("20262");
  host.ClearLogs();
  // 31 May looked up in February's record; day 0 and negative days anywhere.
  EXPECT_EQ(daily->GetStateByDateTime(5, 31), 0);
  EXPECT_FALSE(daily->GetStateByShowCrown(5, 29));
  EXPECT_EQ(daily->GetStateByDateTime(3, 0), 0);
  EXPECT_EQ(daily->GetStateByDateTime(3, 32), 0);
  engine::LocalDateTime outside;
  outside.year = 2026;
  outside.month = 2;
  outside.day = 30;  // not a real date: only a record look-up can produce it
  daily->SetHaveShowCrown(outside, true);
  daily->selectedDate = outside;
  daily->SetWinCurrentSelectedDaily();
  EXPECT_FALSE(daily->lastMonthSave().CheckDay(-1, "test"));
  // The five are day 31, day 29, the crown and the win on day 30, and day -1. March's two are days
  // 0 and 32.
  EXPECT_EQ(host.CountLog("is outside 20262 (1..28)", engine::LogLevel::Error), 5);
  EXPECT_EQ(host.CountLog("GetStateByDateTime: day 31 is outside 20262 (1..28); nothing changed"), 1);
  EXPECT_EQ(host.CountLog("is outside 20263 (1..31)", engine::LogLevel::Error), 2);
  EXPECT_EQ(Stored("20263"), march);
  EXPECT_EQ(Stored("20262"), february);
}

TEST_F(DailyDataTest, SetHaveShowCrownMarksOnceAndSavesNothingTheSecondTime) {
  auto* daily = Open(2026, 3, 9);
  engine::LocalDateTime day5;
  ASSERT_TRUE(engine::MakeLocalDateTime(2026, 3, 5, 0, 0, 0, day5));
  // The selected day lies in the previous month; the current month's record is the one marked.
  ASSERT_TRUE(engine::MakeLocalDateTime(2026, 2, 10, 0, 0, 0, daily->selectedDate));
  daily->SetHaveShowCrown(day5, true);
  EXPECT_TRUE(daily->GetStateByShowCrown(3, 5));
  EXPECT_FALSE(daily->GetStateByShowCrown(2, 5));
  const std::string marked = Stored("20263");
  EXPECT_NE(marked.find(R"("isShowCrown":[false,false,false,false,true,false)"), std::string::npos) << marked;
  // The stored text is replaced by a marker that any later save would overwrite, so finding it
  // intact proves that nothing was written.
  MarkUnsaved("20263");
  daily->SetHaveShowCrown(day5, true);
  daily->SetHaveShowCrown(day5, false);  // already shown: false does not clear it either
  EXPECT_EQ(Stored("20263"), "unsaved");
  EXPECT_TRUE(daily->GetStateByShowCrown(3, 5));
}

TEST_F(DailyDataTest, SelectedDateStringIsYearMonthNameAndTwoDigitDay) {
  auto* daily = Open(2026, 3, 9);
  EXPECT_EQ(daily->GetSelectedDateString(), "2026 March 09");
  // A three-digit year shows the padding to four digits.
  ASSERT_TRUE(engine::MakeLocalDateTime(987, 12, 25, 0, 0, 0, daily->selectedDate));
  EXPECT_EQ(daily->GetSelectedDateString(), "0987 December 25");
}

TEST_F(DailyDataTest, MonthNamesOutsideOneToTwelveAreEmpty) {
  EXPECT_EQ(DataDailyChallenge::MonthName(1), "January");
  EXPECT_EQ(DataDailyChallenge::MonthName(9), "September");
  EXPECT_EQ(DataDailyChallenge::MonthName(12), "December");
  EXPECT_EQ(DataDailyChallenge::MonthName(0), "");
  EXPECT_EQ(DataDailyChallenge::MonthName(13), "");
  EXPECT_EQ(DataDailyChallenge::MonthName(-1), "");
}

TEST_F(DailyDataTest, UnreadableOrShortRecordsLoseNothing) {
  SetToday(2026, 3, 9);
  Plant("20263", "{not json");
  Plant("20262",
        R"({"dailySaveStr":"20262","year":2026,"month":2,"dayRecords":[1,0,1],"isShowCrown":[true]})");
  // The planted texts must be in place before the restart, because the next fetch of the instance
  // reads them.
  host.Restart();
  auto* daily = DataDailyChallenge::Instance();
  // The unreadable text is kept aside and the month starts afresh.
  EXPECT_EQ(daily->thisMonthSave().DayCount(), 31);
  EXPECT_EQ(host.CountLog("record '20263' could not be read", engine::LogLevel::Error), 1);
  EXPECT_EQ(Stored("20263.unreadable"), "{not json");
  EXPECT_EQ(Stored("20263"), NewRecord(2026, 3, 31));
  // The short record keeps its three days and is completed to 28.
  EXPECT_EQ(daily->lastMonthSave().DayCount(), 28);
  EXPECT_EQ(daily->GetStateByDateTime(2, 1), 1);
  EXPECT_EQ(daily->GetStateByDateTime(2, 3), 1);
  // The two lists are filled up separately: three day entries and one crown entry both grow to 28,
  // with 0 and false for the added days.
  EXPECT_TRUE(daily->GetStateByShowCrown(2, 1));
  EXPECT_FALSE(daily->GetStateByShowCrown(2, 28));
  EXPECT_EQ(daily->GetStateByDateTime(2, 28), 0);
}

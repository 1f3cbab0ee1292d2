// The daily challenge calendar: a Monday-first month grid of 43 day cells for the current month and the
// month before it, the selected day's panel (solved or not, and how it plays), month navigation and the
// start of the selected day's puzzle on the game screen, which returns here when it closes. An ordinary
// dialog held by the screen controller; the home screen and the reminder open it. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/progress/DataDailyChallengeSave.h"
#include "game/progress/DataGameModeSave.h"
#include "game/ui/UIDialog.h"

class UIDailyItem;

class UIDailyChallenge : public UIDialog {
  ENGINE_COMPONENT(UIDailyChallenge, "UIDailyChallenge")

 public:
  static constexpr int kCellCount = 43;
  static constexpr float kCellWidth = 80;
  static constexpr float kCellHeightFiveRows = 85;
  static constexpr float kCellHeightSixRows = 71;

  engine::Ref<engine::Node> parent;         // the cells' container
  engine::Ref<engine::Node> mDateListGrid;  // the node whose grid layout places the cells
  engine::Ref<engine::Node> mMonthName;
  engine::Ref<engine::Node> mDateText;
  engine::Ref<engine::Node> mSelectedDate;  // the selected day written out
  engine::Ref<engine::Node> imgCrown;
  engine::Ref<engine::Node> IsComplete;
  engine::Ref<engine::Node> uiPlayBtn;
  engine::Ref<engine::Node> btnDoneGo, btnPlayGo, btnVideoGo;
  engine::Ref<engine::Node> btnNextMonth, btnPreviousMonth;
  engine::Ref<engine::Node> btnNextLock, btnPreviousLock;
  bool inited = false;
  std::vector<engine::Ref<UIDailyItem>> dayList;
  // The three daily difficulties; their ids are the chapters of the daily level files. Never saved.
  DataGameModeSave DailyEasyMode{1, "DailyEasy", 0, false, 1};
  DataGameModeSave DailyNormalMode{2, "DailyNormal", 0, false, 1};
  DataGameModeSave DailyHardMode{3, "DailyHard", 0, false, 1};

  static std::string GetMonthName(int monthindex);
  // Rows the month needs: 6 for a 31-day month starting on Saturday (6) or a 30/31-day month starting
  // on Sunday (7), else 5.
  static int getWeekCount(int monthdays, int begindayofweek);
  // Monday 1 .. Sunday 7.
  static int WeekdayMondayFirst(int year, int month, int day);
  // The level of the daily files a date plays: 1..124, the same layout for the same date every year.
  static int DailyLevelNumber(int month, int day);
  // The difficulty a month plays: 1 easy (January to April), 2 normal (May to August), 3 hard.
  static int DifficultyOfMonth(int month);

  void UpdateItemState(const DataDailyChallengeSave& dataSave);
  void SelectThisDay(UIDailyItem* item);
  void BtnNext();
  // Opened anew (from the home screen): today selected, its month drawn with its title and buttons.
  void OpenOnToday();
  void BtnPrevious();
  void PlayDaily();
  // Makes level `level` of difficulty 1..3 the present game: a fresh task of that difficulty in the
  // profile, the difficulty's record as the present mode. PlayDaily does this for the selected day.
  void SelectDailyTask(int difficulty, int level);
  // The game screen becomes the calendar's son and the calendar closes, so the game starts.
  void OpenGame();
  void DoClose() override;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void Start() override;

 protected:
  void BeforeShow() override;
  void AfterShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  void ShowPanel(UIDailyItem* item);
};

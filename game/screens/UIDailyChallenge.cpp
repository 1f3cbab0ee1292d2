#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UITipVideoOpen.h"
#include "game/screens/UITipVideoUnavailable.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/FieldBinder.h"
#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIDailyItem.h"
#include "game/ui/DialogPlatform.h"

std::string UIDailyChallenge::GetMonthName(int monthindex) {
  return DataDailyChallenge::MonthName(monthindex);
}

// Six rows are needed when the blank cells before day 1 plus the days exceed 35. A 31-day month
// starting on Saturday (6) needs 5 + 31 = 36, so six; a 30-day one needs 35 and fits in five.
// Starting on Sunday (7), 30 days already need 6 + 30 = 36. Shorter needs still get five rows.
int UIDailyChallenge::getWeekCount(int monthdays, int begindayofweek) {
  return (begindayofweek == 6 && monthdays == 31) || (begindayofweek == 7 && monthdays >= 30) ? 6 : 5;
}

// Turns the engine's Sunday = 0 into 7 and leaves Monday to Saturday as 1 to 6, so the result
// minus one is the number of blank cells before the day in its week.
int UIDailyChallenge::WeekdayMondayFirst(int year, int month, int day) {
  const int sundayFirst = engine::DayOfWeek(year, month, day);
  return sundayFirst == 0 ? 7 : sundayFirst;
}

// Numbers days within a block of four months, 31 numbers to a month: 10 June gives (6 - 5) * 31 +
// 10 = 41, and 31 December gives 3 * 31 + 31 = 124. The same number returns in each block, so the
// level is unique only together with DifficultyOfMonth, whose month limits must stay equal to
// these.
int UIDailyChallenge::DailyLevelNumber(int month, int day) {
  const int first = month <= 4 ? 1 : month <= 8 ? 5 : 9;
  return (month - first) * 31 + day;
}

void UIDailyChallenge::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("parent", parent);
  b.Node("mDateListGrid", mDateListGrid);
  b.Node("mMonthName", mMonthName);
  b.Node("mDateText", mDateText);
  b.Node("mSelectedDate", mSelectedDate);
  b.Node("imgCrown", imgCrown);
  b.Node("IsComplete", IsComplete);
  b.Node("uiPlayBtn", uiPlayBtn);
  b.Node("btnDoneGo", btnDoneGo);
  b.Node("btnPlayGo", btnPlayGo);
  b.Node("btnVideoGo", btnVideoGo);
  b.Node("btnNextMonth", btnNextMonth);
  b.Node("btnPreviousMonth", btnPreviousMonth);
  b.Node("btnNextLock", btnNextLock);
  b.Node("btnPreviousLock", btnPreviousLock);
}

void UIDailyChallenge::Awake() {
  UIDialog::Awake();
  engine::Node* cells = parent ? parent.get() : node();
  dayList.clear();
  for (int i = 0; i < kCellCount; ++i) {
    UIDailyItem* item = UIDailyItem::Create(cells, [this](UIDailyItem* cell) { SelectThisDay(cell); });
    // A cell that could not be made is left out, so later cells move up one place in the list.
    if (item) dayList.emplace_back(item);
  }
}

void UIDailyChallenge::Start() {
  // The first fill happens here. inited is set after it, so a show that comes before Start does
  // not fill the grid in BeforeShow as well.
  BtnNext();
  inited = true;
}

void UIDailyChallenge::BeforeShow() {
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  // Later shows refill the cells, because a day may have been solved since the calendar was last
  // open.
  if (inited && daily) UpdateItemState(daily->GetSelectedData());
  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  screens::SetText(mDateText, "Today " + GetMonthName(now.month) + " " + std::to_string(now.day));
}

void UIDailyChallenge::AfterShow() {
  ServicesPort::Get().ShowSwitchMenuVideo();
}

bool UIDailyChallenge::OnUIEvent(std::string_view name) {
  if (name == "BtnNext") {
    screens::PlayClick();
    BtnNext();
  } else if (name == "BtnPrevious") {
    screens::PlayClick();
    BtnPrevious();
  } else if (name == "PlayDaily") {
    PlayDaily();
  } else if (name == "DoClose") {
    DoClose();
  } else {
    return false;
  }
  return true;
}

void UIDailyChallenge::DoClose() {
  // While a float dialog belongs to the calendar, the close press is ignored and makes no sound.
  if (HasFloatSon()) return;
  screens::PlayClick();
  Close(true);
}

void UIDailyChallenge::UpdateItemState(const DataDailyChallengeSave& dataSave) {
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  if (!daily) return;
  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  const int w = WeekdayMondayFirst(dataSave.year, dataSave.month, 1);
  const int n = dataSave.DayCount();
  const int today = now.day;
  // The month is recognised by address, so callers must pass the store's own object; a copy of
  // this month would not match, and its future days would not be closed.
  const bool currentMonth = &dataSave == &daily->thisMonthSave();
  if (mDateListGrid && mDateListGrid->grid) {
    mDateListGrid->grid->cellSize = {kCellWidth,
                                     getWeekCount(n, w) == 6 ? kCellHeightSixRows : kCellHeightFiveRows};
  }
  // d is the next day to place and moves on only when a cell takes it. For a 30-day month starting
  // on Wednesday (w = 3), cells 0 and 1 are blank, cell 2 gets day 1 and cell 31 gets day 30.
  int d = 1;
  for (int k = 0; k < static_cast<int>(dayList.size()); ++k) {
    UIDailyItem* cell = dayList[static_cast<size_t>(k)].get();
    if (!cell) continue;
    if (k + 1 < w || d > n) {
      // A blank cell gets the current time only as a filler; its state -1 keeps it out of the
      // searches by date.
      cell->UpdateState(false, now, -1);
      continue;
    }
    // Records above 1 count as 1, the solved state that ShowPanel tests for.
    int state = std::min(dataSave.dayRecords[static_cast<size_t>(d - 1)], 1);
    // With today = 10, day 11 gives 10 > 10, which is false, so it stays open; day 12 gives 11 >
    // 10 and is closed.
    if (currentMonth && d - 1 > today) state = -1;  // open up to tomorrow
    engine::Log::Info("state: " + std::to_string(state) + ", begindayofweek: " + std::to_string(w) +
                      ", today: " + std::to_string(today) + ", dayIndex: " + std::to_string(d));
    engine::LocalDateTime dt;
    engine::MakeLocalDateTime(dataSave.year, dataSave.month, d, 0, 0, 0, dt);
    cell->UpdateState(true, dt, state);
    ++d;
  }
  // Selects the stored day again through the cell's own click, so highlight and panel follow as
  // after a tap. If that day is not among the open cells of this month, nothing is clicked and the
  // panel keeps its content.
  const int selectedDayOfYear = daily->selectedDate.dayOfYear;
  for (auto& ref : dayList) {
    UIDailyItem* cell = ref.get();
    if (cell && cell->state != -1 && cell->date.dayOfYear == selectedDayOfYear) {
      cell->OnItemClick();
      break;
    }
  }
}

void UIDailyChallenge::SelectThisDay(UIDailyItem* item) {
  if (!item) return;
  for (auto& ref : dayList) {
    // Every highlight is cleared first, so just one cell is marked afterwards.
    if (UIDailyItem* cell = ref.get()) cell->ShowSelected(false);
  }
  item->ShowSelected(true);
  // The date is stored before ShowPanel runs, because the panel takes its date text from the
  // store.
  if (DataDailyChallenge* daily = DataDailyChallenge::Instance()) daily->selectedDate = item->date;
  ShowPanel(item);
}

void UIDailyChallenge::ShowPanel(UIDailyItem* item) {
  if (uiPlayBtn && uiPlayBtn->button) uiPlayBtn->button->interactable = true;
  if (DataDailyChallenge* daily = DataDailyChallenge::Instance())
    screens::SetText(mSelectedDate, daily->GetSelectedDateString());
  if (item->state == 1) {
    screens::SetShown(btnDoneGo, true);
    screens::SetShown(btnPlayGo, false);
    screens::SetShown(btnVideoGo, false);
    screens::SetShown(imgCrown, true);
    screens::SetText(IsComplete, "Solved");
    return;
  }
  screens::SetShown(imgCrown, false);
  screens::SetText(IsComplete, "Unsolved");
  screens::SetShown(btnDoneGo, false);
  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  // The year can be left out, since the grid shows only this month or the last one. Tomorrow,
  // which is also open, therefore gets the video button.
  const bool today = item->date.month == now.month && item->date.day == now.day;
  screens::SetShown(btnPlayGo, today);
  screens::SetShown(btnVideoGo, !today);
}

void UIDailyChallenge::OpenOnToday() {
  if (DataDailyChallenge* daily = DataDailyChallenge::Instance())
    daily->selectedDate = engine::LocalClock::Shared().Now();
  BtnNext();
}

void UIDailyChallenge::BtnNext() {
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  if (!daily) return;
  screens::SetText(mMonthName, GetMonthName(daily->thisMonthSave().month));
  UpdateItemState(daily->thisMonthSave());
  screens::SetShown(btnNextMonth, false);
  screens::SetShown(btnPreviousMonth, true);
  // This month is the latest one offered, so the forward side shows its lock and only the way back
  // is open.
  screens::SetShown(btnNextLock, true);
  screens::SetShown(btnPreviousLock, false);
}

void UIDailyChallenge::BtnPrevious() {
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  if (!daily) return;
  screens::SetText(mMonthName, GetMonthName(daily->lastMonthSave().month));
  // The cells need last month's dates before the search below can find its final day.
  UpdateItemState(daily->lastMonthSave());
  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  engine::LocalDateTime first;
  // The day before the 1st of this month is last month's final day, whatever its length: from 15
  // January it is 31 December of the year before.
  engine::MakeLocalDateTime(now.year, now.month, 1, 0, 0, 0, first);
  const engine::LocalDateTime lastDay = engine::AddDays(first, -1);
  UIDailyItem* found = nullptr;
  for (auto& ref : dayList) {
    UIDailyItem* cell = ref.get();
    if (cell && cell->state != -1 && cell->date.dayOfYear == lastDay.dayOfYear) {
      found = cell;
      break;
    }
  }
  engine::Log::Info(std::string("item == null? ") + (found ? "False" : "True") +
                    ", dt:" + engine::FormatLocalDateTime(lastDay));
  // Going back always moves the selection to that final day, so the panel and PlayDaily work on a
  // day of the month in view.
  if (found) found->OnItemClick();
  screens::SetShown(btnNextMonth, true);
  screens::SetShown(btnPreviousMonth, false);
  screens::SetShown(btnNextLock, false);
  screens::SetShown(btnPreviousLock, true);
}

void UIDailyChallenge::PlayDaily() {
  UIControl* control = UIControl::gUIControl;
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  DataGameUser* user = DataGameUser::Instance();
  if (!control || !daily || !user) return;
  const engine::LocalDateTime d = daily->selectedDate;
  SelectDailyTask(DifficultyOfMonth(d.month), DailyLevelNumber(d.month, d.day));

  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  const bool isToday = d.month == now.month && d.day == now.day;
  if (daily->GetStateByDateTime(d.month, d.day) == 1 || isToday) {
    OpenGame();
    return;
  }
  screens::PlayClick();
  if (!DialogPlatform::IsAndroid()) return;
  if (ServicesPort::Get().canWatchVideo()) {
    if (control->uiTipVideoOpen && control->uiTipVideoOpen->IsShow()) return;
    engine::Log::Info("AdSdk.Instance.canWatchVideo: True");
    const engine::Ref<UIDailyChallenge> self(this);
    ServicesPort::Get().ShowRewardedVideo([self] {
      if (UIDailyChallenge* calendar = self.get()) calendar->OpenGame();
    });
    return;
  }
  if (control->uiTipVideoUnavailable && control->uiTipVideoUnavailable->IsShow()) return;
  control->ShowTipVideoUnavailable();
  engine::Log::Info("AdSdk.Instance.canWatchVideo: False");
}

int UIDailyChallenge::DifficultyOfMonth(int month) {
  return month <= 4 ? 1 : month <= 8 ? 2 : 3;
}

void UIDailyChallenge::SelectDailyTask(int difficulty, int level) {
  UIControl* control = UIControl::gUIControl;
  DataGameUser* user = DataGameUser::Instance();
  if (!control || !user) return;
  const DataGameLevelSave task(level, Define::LevelState::unLock);
  if (difficulty <= 1) {
    user->SetUserEasyDailyTask(task);
    control->mPresentMode = &DailyEasyMode;
    control->mDailyLevel = user->GetUserEasyDailyTask();
  } else if (difficulty == 2) {
    user->SetUserNormalDailyTask(task);
    control->mPresentMode = &DailyNormalMode;
    control->mDailyLevel = user->GetUserNormalDailyTask();
  } else {
    user->SetUserHardDailyTask(task);
    control->mPresentMode = &DailyHardMode;
    control->mDailyLevel = user->GetUserHardDailyTask();
  }
  if (UIGame* game = control->uigame.get())
    game->SetSession(PlaySession{Define::GameMode::daily, control->mPresentMode, level, std::nullopt});
}

void UIDailyChallenge::OpenGame() {
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  // The calendar stays open when there is no game screen; closing it would leave no son to show.
  if (!game) {
    engine::Log::Error("UIDailyChallenge: no game screen to play the day on");
    return;
  }
  control->gameMode = Define::GameMode::daily;
  // The son is set before the close, which then shows the game in the calendar's place.
  SetSonDialog(game);
  Close(true);
}

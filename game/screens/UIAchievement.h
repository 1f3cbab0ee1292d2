// The achievements screen: the 83 quests sorted complete first, then in progress, then claimed, drawn
// seven cells a frame; collect one quest or all complete ones into one gift dialog; the progress line.
// While it is open the other dialogs it found visible stay hidden. An ordinary dialog held by the screen
// controller; the home screen opens it as its son. Main thread.
#pragma once

#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/ui/UIDialog.h"

class UIAchievementItem;
class UIScrollRectController;

class UIAchievement : public UIDialog {
  ENGINE_COMPONENT(UIAchievement, "UIAchievement")

 public:
  static constexpr int kCellsPerFrame = 7;

  engine::Ref<UIScrollRectController> mScrollController;
  engine::Ref<engine::Node> mProgress;
  engine::Ref<engine::Node> mItemParent;
  engine::Ref<engine::Node> mCanNotGet;  // the collect-all button's disabled look
  std::vector<UIAchievementItem*> uiAchievementItemList;
  std::vector<engine::Ref<UIDialog>> uiDialogs;  // hidden by the last show
  std::vector<UIAchievementItem*> uiAchievementItemCompleteList;

  void RemoveFinishItem(UIAchievementItem* item);
  void GetAll();
  void CloseWindow();
  void DoClose() override;
  // True once the last show's refresh has drawn every cell.
  bool IsRefreshed() const { return refresh_ == 0; }

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

 protected:
  void BeforeShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  engine::Routine RefreshRoutine();
  void HideOtherDialogs();
  bool IsOnlyVisibleDialog();
  engine::RoutineId refresh_ = 0;
};

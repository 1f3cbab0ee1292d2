// One day cell of the daily calendar: the open or locked look with the day number, the selection frame
// and the medal of a won day (with its award the first time the calendar shows that win). Made 43 times
// by UIDailyChallenge from the template "Prefabs/UIDailyItem" and redrawn at every month drawing.
// Main thread.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/platform/LocalDateTime.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"

class UIDailyItem : public engine::Component {
  ENGINE_COMPONENT(UIDailyItem, "UIDailyItem")

 public:
  static constexpr float kAwardDelay = 0.6f;  // from the draw to the award dialog
  static constexpr float kMedalDelay = 0.5f;  // from the award's OK to the medal

  engine::Ref<engine::Node> mDay;  // the whole visible cell
  engine::Ref<engine::Node> mText;
  engine::Ref<engine::Node> mLockText;
  engine::Ref<engine::Node> mOpen;
  engine::Ref<engine::Node> mLock;
  engine::Ref<engine::Node> mSelected;
  std::vector<engine::Ref<engine::Node>> medals;  // only the first is ever shown
  engine::Ref<engine::Tween> mMedalAnim;
  engine::LocalDateTime date;
  int state = -1;  // -1 locked or outside the month, 0 open, 1 won
  std::function<void(UIDailyItem*)> callback;

  // A cell under parent (local position zero, scale one), its day hidden, selecting through cbclick.
  static UIDailyItem* Create(engine::Node* parent, std::function<void(UIDailyItem*)> cbclick);

  void UpdateState(bool isShow, const engine::LocalDateTime& dt, int state);
  void OnItemClick();
  void ShowSelected(bool show);
  void ShowMedal();

  void Bind(engine::FieldBinder& binder) override;

 protected:
  bool OnUIEvent(std::string_view name) override;

 private:
  engine::Routine AwardRoutine();
  engine::Routine MedalRoutine();
  void HideMedals();
  void ShowFirstMedal(bool animate);
  engine::RoutineId award_ = 0;
};

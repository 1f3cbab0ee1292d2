// One quest cell of the achievements screen: title, description, progress text and bar, and one of three
// looks (in progress, complete with its collect button, claimed). Made once per quest by UIAchievement
// from "Prefabs/UIAchievementItem" and given a quest at every show. The cell's first child is its body,
// which the paged view shows only while the row is in its window. Main thread.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/progress/DataGameAchievementSave.h"

class UIAchievement;

class UIAchievementItem : public engine::Component {
  ENGINE_COMPONENT(UIAchievementItem, "UIAchievementItem")

 public:
  engine::Ref<engine::Node> mTitle, mDesc, mProgress;
  engine::Ref<engine::Node> mProgressBar;  // carries the fill
  engine::Ref<engine::Node> mNormal, mComplete, mFinish;
  DataGameAchievementSave* gameAchievement = nullptr;
  UIAchievement* mParent = nullptr;

  // A cell without a quest under parent (local position zero, scale one).
  static UIAchievementItem* Creat(engine::Node* parent);

  void ShowState(DataGameAchievementSave* achievement, UIAchievement* parent);
  // Claims the quest and redraws.
  void UpdateState();
  DataGameAchievementSave* GetGameAchievement() const { return gameAchievement; }
  // The collect button of the complete look.
  void OnClick();
  // The info button: the quest's reward in the achievement tip.
  void OnTipClick();

  void Bind(engine::FieldBinder& binder) override;

 protected:
  bool OnUIEvent(std::string_view name) override;
};

// One level card of the level screen: the open, finished and locked looks with the level number, and on
// the open look of the mode's first level not yet won a mark that it is the next to play. Made by UILevel
// from "Prefabs/UILevelItem" when the level screen is created; refreshed before every show. Main thread.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class UILevelItem : public engine::Component {
  ENGINE_COMPONENT(UILevelItem, "UILevelItem")

 public:
  engine::Ref<engine::Node> mTextLevelNumNormal;
  engine::Ref<engine::Node> mTextLevelNumComplete;
  engine::Ref<engine::Node> mLevelNormal;
  engine::Ref<engine::Node> mLevelComplete;
  engine::Ref<engine::Node> mLevelLock;
  engine::Ref<engine::Node> mNextMark;  // on the open look; shown only on the next level to play
  int gameLevelId = 1;
  std::function<void(int)> callback;

  static UILevelItem* Creat(engine::Node* parent, int levelid, std::function<void(int)> cbclick);

  void ShowState();
  void OnClick();

  void Bind(engine::FieldBinder& binder) override;

 protected:
  bool OnUIEvent(std::string_view name) override;
};

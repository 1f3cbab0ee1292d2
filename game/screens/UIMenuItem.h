// One mode card of the mode screen: the open and the locked look, the mode's name, its progress
// ("12/60") and its threshold ("150 to unlock"). Made by UIMenu from "Prefabs/UIMenuItem" when the mode
// screen is created; refreshed before every show. Main thread.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/progress/DataGameModeSave.h"

class UIMenuItem : public engine::Component {
  ENGINE_COMPONENT(UIMenuItem, "UIMenuItem")

 public:
  engine::Ref<engine::Node> mNormal;
  engine::Ref<engine::Node> mLock;
  engine::Ref<engine::Node> mTextTitleNormal;
  engine::Ref<engine::Node> mTextTitleLock;
  engine::Ref<engine::Node> mTextNum;
  engine::Ref<engine::Node> mTextToUnLock;
  DataGameModeSave* gameMode = nullptr;
  std::function<void(DataGameModeSave*)> callback;

  static UIMenuItem* Creat(engine::Node* parent, DataGameModeSave* modedata,
                           std::function<void(DataGameModeSave*)> cbclick);

  void ShowState();
  void OnClick();

  void Bind(engine::FieldBinder& binder) override;

 protected:
  bool OnUIEvent(std::string_view name) override;
};

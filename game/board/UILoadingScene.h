// The first scene's only object: reads every level pack in six batches, one frame apart, showing
// "10%" to "70%", then loads "MainScene" with activation held back and shows its progress up to "100%".
// The advertising bootstrap's object (when set) is kept alive into the main scene. Main thread.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class UILoadingScene : public engine::Component {
  ENGINE_COMPONENT(UILoadingScene, "UILoadingScene")

 public:
  static constexpr const char* kMainScene = "MainScene";

  engine::Ref<engine::Node> uiLoading;     // the text that shows the progress
  engine::Ref<engine::Node> adsBootstrap;  // the advertising bootstrap's object; may be absent

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Load();
  void SetText(const std::string& text);
};

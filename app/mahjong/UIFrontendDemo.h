// The start screen the front-end shows until the game's own scenes are plugged in: jade background,
// title, sample tiles of the current theme, pill buttons, a fill bar and a sound toggle, instanced from
// Prefabs/UIFrontendDemo. PLAY fills the bar with a burst of sparkles, THEME cycles the tile themes,
// the toggle mutes the audio. Lives in the start scene. Main thread only.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace mahjong {

class UIFrontendDemo : public engine::Component {
  ENGINE_COMPONENT(UIFrontendDemo, "UIFrontendDemo")

 public:
  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  bool OnUIEvent(std::string_view name) override;

  int theme() const { return theme_; }

 private:
  engine::Routine FillUp();
  void ShowTheme();
  void SetStatus(const std::string& text);

  engine::Ref<engine::Node> tiles_, fill_, percent_, sparkles_, toggle_, knobOn_, status_;
  int theme_ = 1;
};

// Adds the demo's classes to the component registry.
void RegisterFrontendDemo();

}  // namespace mahjong

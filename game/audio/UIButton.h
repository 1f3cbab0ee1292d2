// A button that plays its own effect (mAudioName below "Sound/", "se_btnclick.wav" when empty) before
// its click, when the sound switch is on. It hooks the node's button press, so the sound comes first
// whoever sets the click handler and whenever. Attached by templates. Main thread.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class UIButton : public engine::Component {
  ENGINE_COMPONENT(UIButton, "UIButton")

 public:
  static constexpr const char* kDefaultAudio = "se_btnclick.wav";

  std::string mAudioName;
  std::string filePath;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void OnDestroy() override;

  // What a tap does: the effect, then the button's normal click. False when the button cannot click.
  bool OnPointerClick();
  void PlayClickEffect();
};

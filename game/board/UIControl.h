// The screen controller of the main scene, reached through `gUIControl`: it holds the dialogs and knows
// what is being played. This is its first slice: the class-wide instance (set when it wakes, cleared when
// it is destroyed) and the current top dialog that the dialog framework keeps up to date. Main thread.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class UIDialog;

class UIControl : public engine::Component {
  ENGINE_COMPONENT(UIControl, "UIControl")

 public:
  // The controller of the running scene; null when none is awake.
  static UIControl* gUIControl;

  // The dialog on top; written by the dialog framework.
  engine::Ref<UIDialog> mCurrentTopDialog;

  ~UIControl() override;
  void Awake() override;
  void OnDestroy() override;
};

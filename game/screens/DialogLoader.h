// Makes the main scene's dialogs from the dialog table under the controller's canvas, each in its
// drawing place: the first screen's rows at once, the others one per idle frame after the home screen
// shows, or all that are left at once when input or a script needs them first. Lives on the "Canvas"
// node beside the screen controller for as long as the main scene. Main thread.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

class UIControl;

class DialogLoader : public engine::Component {
  ENGINE_COMPONENT(DialogLoader, "DialogLoader")

 public:
  // Makes the first screen's rows (every row unless `lazy`) for `control`; the rest wait for Start.
  void Begin(UIControl& control, bool lazy);
  // Makes every row still waiting, in table order; nothing when all are made.
  void Finish();
  // Rows not made yet.
  int Pending() const;
  // Finish() on the loader of the running main scene; nothing when there is none.
  static void FinishCurrent();

  void Start() override;

 private:
  void MakeRow(std::size_t index);
  engine::Routine LoadInIdleFrames();

  engine::Ref<UIControl> control_;
  std::vector<engine::Ref<engine::Node>> made_;  // per table row: its node once made
  std::vector<bool> done_;                       // per table row: made (or failed, logged)
  bool started_ = false;                         // the controller has closed the dialogs made so far
};

// A small screen for the pointer and script tests, built from JSON: buttons (one hidden, one covered,
// one not interactable), a toggle, a label, a faded node and a scroll view with a button inside, plus a
// probe component on the root that records UI events and back keys. The runtime's input phase runs a
// PointerDispatcher, as the front-end's does.
#pragma once

#include <string>
#include <vector>

#include "app/core/PointerDispatcher.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "tests/support/TestHost.h"

namespace apptest {

class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe, "Probe")
 public:
  bool OnUIEvent(std::string_view name) override {
    events.emplace_back(name);
    return true;
  }
  void LateUpdate() override { backKeys += engine::Runtime::Current().input().GetBackKeyDown(); }
  std::vector<std::string> events;
  int backKeys = 0;
};

struct DragLog {
  std::vector<std::string> calls;  // "begin", "drag", "end"
  std::vector<engine::Vec2> positions;
};

class ScriptScene {
 public:
  ScriptScene();
  testing_support::TestHost host;
  app::PointerDispatcher pointer;
  engine::Node* root = nullptr;
  Probe* probe = nullptr;
  DragLog drags;
  // Canvas centre of a node below the root.
  engine::Vec2 CenterOf(const std::string& path) const;
};

}  // namespace apptest

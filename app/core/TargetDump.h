// The tap targets on screen as a player sees them, for tests that click a real window from outside:
// every shown button and toggle, in draw order, with the window rectangle it covers, whether a tap at
// its centre reaches it (nothing drawn over it takes the tap) and what the program says of it (a tile's
// face and freedom). `mahjong --dump-targets FILE` writes this after every drawn frame that changed it.
// Main thread, between frames.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Vec.h"

namespace engine {
class Node;
class SceneManager;
}  // namespace engine

namespace app {

class TargetDump {
 public:
  using ToWindow = std::function<engine::Vec2(engine::Vec2 canvasPoint)>;
  using Describe = std::function<std::string(const engine::Node& node)>;

  // One line per target: "PATH<TAB>X<TAB>Y<TAB>W<TAB>H<TAB>hit=0|1[<TAB>DESCRIPTION]", the rectangle in
  // window points (origin top left), rounded to whole points. `describe` may be empty.
  static std::string Text(const engine::SceneManager& scenes, const ToWindow& toWindow,
                          const Describe& describe);
  // Writes `text` to `file` whole (a reader never sees half of it); false when it cannot.
  static bool Write(const std::string& file, const std::string& text);
};

}  // namespace app

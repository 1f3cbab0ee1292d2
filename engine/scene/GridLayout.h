// Places the active children of nodes with a GridLayoutWidget in cells from the upper left (padding,
// cell size, spacing, a fixed column count or as many as fit), the way a layout group does. The
// front-end applies it before hit tests and drawing; headless code may call it before reading positions.
// Main thread only.
#pragma once

namespace engine {

class Node;
class SceneManager;

class GridLayout {
 public:
  // Lays out the children of one grid node (nothing when it has no grid).
  static void Apply(Node* node);
  // Lays out every active grid in both scenes.
  static void ApplyAll(SceneManager& scenes);
};

}  // namespace engine

// Which node a pointer at a canvas point lands on: the last-drawn active node whose image is a raycast
// target and whose (transformed) rectangle holds the point. Shared by the pointer dispatch and the script
// runner so both see the screen the same way. Main thread, between frames or in the input phase.
#pragma once

#include "engine/math/Vec.h"

namespace engine {
class Node;
class SceneManager;
}  // namespace engine

namespace app {

class HitTest {
 public:
  // The topmost raycast target at a canvas point, in reverse draw order (active scene, then the
  // keep-alive roots drawn over it); null when the point hits nothing.
  static engine::Node* At(const engine::SceneManager& scenes, engine::Vec2 canvasPoint);
  // True when the point lies inside the node's rectangle (rotation and scale of every parent applied).
  static bool Contains(const engine::Node* node, engine::Vec2 canvasPoint);
  // The canvas position of the centre of the node's rectangle.
  static engine::Vec2 Center(const engine::Node* node);
  // The button or toggle that a hit on `node` presses: the node itself or its nearest parent with one.
  static engine::Node* ClickTarget(engine::Node* node);
  // The scroll view that a drag starting on `node` moves: the node or its nearest parent with one.
  static engine::Node* ScrollTarget(engine::Node* node);
  // True when `node` is `ancestor` or below it.
  static bool IsWithin(const engine::Node* node, const engine::Node* ancestor);
  // Active in hierarchy, not being destroyed and not faded out to nothing along its parents.
  static bool IsVisible(const engine::Node* node);
};

}  // namespace app

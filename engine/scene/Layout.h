// Canvas geometry of nodes: the canvas size (720 x 1280 logical units) and the transforms between a
// node's space and the canvas. The drawing backend and pointer hit tests use the same functions.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

class Node;

struct Transform2D {
  // canvas = origin + axisX * local.x + axisY * local.y
  Vec2 origin;
  Vec2 axisX{1, 0};
  Vec2 axisY{0, 1};
  Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
};

class Layout {
 public:
  static Vec2 CanvasSize();
  static void SetCanvasSize(Vec2 size);

  // A point in the space of `space` (null: the canvas) mapped to the canvas, and back.
  static Vec3 LocalToWorld(const Node* space, Vec3 p);
  static Vec3 WorldToLocal(const Node* space, Vec3 p);
  // The transform from the node's own space (origin at its pivot) to the canvas.
  static Transform2D NodeToCanvas(const Node* node);
  // The node's rectangle in its own space (origin at its pivot).
  static Rect LocalRect(const Node* node);
};

}  // namespace engine

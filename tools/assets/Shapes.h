// Signed distance functions (pixels, negative inside) for the shapes the tile bodies and icons are built
// from, and the boolean operations that combine them. Pure functions, used at build time.
#pragma once

#include <vector>

#include "tools/assets/Canvas.h"

namespace tools::assets {

struct Point {
  float x, y;
};

Sdf Circle(Point centre, float radius);
Sdf Ellipse(Point centre, float rx, float ry, float angleDegrees = 0.0f);
// Axis-aligned box given by its corners, with rounded corners.
Sdf RoundRect(float x0, float y0, float x1, float y1, float radius);
// A box of half size (hw, hh) around `centre`, rotated, with rounded corners.
Sdf RotatedBox(Point centre, float hw, float hh, float angleDegrees, float radius = 0.0f);
// A stroke from a to b of the given half width with round ends.
Sdf Capsule(Point a, Point b, float halfWidth);
// Round-joined stroke through the points.
Sdf Polyline(const std::vector<Point>& points, float halfWidth);
// Filled simple polygon (any winding); `round` grows it by that much with rounded corners.
Sdf Polygon(std::vector<Point> points, float round = 0.0f);
// Ring stroke of radius r around centre, from angle a0 to a1 (degrees, clockwise on screen from +x),
// round ends.
Sdf Arc(Point centre, float radius, float halfWidth, float a0Degrees, float a1Degrees);
// Ring (annulus) of the full circle.
Sdf Ring(Point centre, float radius, float halfWidth);

Sdf Union(std::vector<Sdf> shapes);
Sdf Subtract(Sdf shape, Sdf cut);
Sdf Intersect(Sdf a, Sdf b);
Sdf Offset(Sdf shape, float dx, float dy);
// Grows (positive) or shrinks the shape.
Sdf Grow(Sdf shape, float amount);
// The band of `shape` that a copy moved by (dx, dy) does not cover (a bevel edge).
Sdf EdgeBand(Sdf shape, float dx, float dy);
// Outline of the shape: a stroke of the given half width centred on its edge.
Sdf Outline(Sdf shape, float halfWidth);

}  // namespace tools::assets

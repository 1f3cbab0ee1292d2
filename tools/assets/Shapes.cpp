/*
 * Builds closures that return a signed distance for a pixel position, and others that combine such
 * closures. Constants are worked out once per shape and captured by value, so a returned Sdf does
 * not depend on its arguments staying alive. Sampling a combined shape calls the captured shapes
 * in turn: min joins, max intersects, and max with a negated distance cuts. Subtracting a constant
 * moves the edge outwards.
 */
#include "tools/assets/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::assets {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

float Length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

float SegmentDistance(float px, float py, Point a, Point b) {
  float bx = b.x - a.x, by = b.y - a.y, qx = px - a.x, qy = py - a.y;
  float len2 = bx * bx + by * by;
  // Clamping keeps the nearest point on the segment: from (0,0) to (10,0), point (13,4) gives t =
  // 1.3, clamped to 1, and distance 5. A zero-length segment acts as a point instead of dividing
  // by zero.
  float t = len2 > 0 ? std::clamp((qx * bx + qy * by) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(qx - bx * t, qy - by * t);
}

}  // namespace

Sdf Circle(Point c, float r) {
  return [=](float x, float y) { return Length(x - c.x, y - c.y) - r; };
}

Sdf Ellipse(Point c, float rx, float ry, float angleDegrees) {
  float cs = std::cos(angleDegrees * kRadiansPerDegree), sn = std::sin(angleDegrees * kRadiansPerDegree);
  return [=](float x, float y) {
    float dx = x - c.x, dy = y - c.y;
    // Turns the point by the opposite angle, so the ellipse can be treated as axis-aligned.
    float u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
    // Scaled-circle approximation; exact enough for one-pixel edges at these eccentricities.
    float k = Length(u / rx, v / ry);
    float grad = Length(u / (rx * rx), v / (ry * ry));
    // With rx = ry = 10 and a point 15 away, k is 1.5 and grad 0.15, giving 5. At the centre both
    // are 0, so the smaller radius is used as the depth.
    return grad > 0 ? k * (k - 1.0f) / grad : -std::min(rx, ry);
  };
}

Sdf RoundRect(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // The inner box is shrunk by the radius, which is added back at the end. Keep radius within half
  // the shorter side, or a half size goes negative.
  float hw = (x1 - x0) * 0.5f - radius, hh = (y1 - y0) * 0.5f - radius;
  return [=](float x, float y) {
    float qx = std::abs(x - cx) - hw, qy = std::abs(y - cy) - hh;
    // The first term measures outside the inner box, the second inside it.
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf RotatedBox(Point c, float hw, float hh, float angleDegrees, float radius) {
  float cs = std::cos(angleDegrees * kRadiansPerDegree), sn = std::sin(angleDegrees * kRadiansPerDegree);
  Sdf box = RoundRect(-hw, -hh, hw, hh, radius);
  return [=](float x, float y) {
    float dx = x - c.x, dy = y - c.y;
    return box(dx * cs + dy * sn, -dx * sn + dy * cs);
  };
}

Sdf Capsule(Point a, Point b, float halfWidth) {
  return [=](float x, float y) { return SegmentDistance(x, y, a, b) - halfWidth; };
}

Sdf Polyline(const std::vector<Point>& points, float halfWidth) {
  return [=](float x, float y) {
    // Fewer than two points leave this large distance, so nothing is covered.
    float best = 1e9f;
    for (size_t i = 0; i + 1 < points.size(); ++i)
      best = std::min(best, SegmentDistance(x, y, points[i], points[i + 1]));
    return best - halfWidth;
  };
}

Sdf Polygon(std::vector<Point> v, float round) {
  return [v = std::move(v), round](float x, float y) {
    float d = 1e18f, s = 1.0f;
    // j trails i and starts at the last vertex, which includes the closing edge.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      d = std::min(d, SegmentDistance(x, y, v[j], v[i]));
      bool c1 = y >= v[i].y, c2 = y < v[j].y;
      float cross = (v[j].x - v[i].x) * (y - v[i].y) - (v[j].y - v[i].y) * (x - v[i].x);
      bool c3 = cross > 0;
      // Flips the sign for each edge crossed on one side of the point, so an odd count means
      // inside. The half-open y test counts a shared vertex once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * d - round;
  };
}

Sdf Arc(Point c, float radius, float halfWidth, float a0Degrees, float a1Degrees) {
  float a0 = a0Degrees * kRadiansPerDegree, a1 = a1Degrees * kRadiansPerDegree;
  Point p0{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)};
  Point p1{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)};
  return [=](float x, float y) {
    float angle = std::atan2(y - c.y, x - c.x);
    // Angle measured from a0 in [0, 2pi).
    float rel = std::fmod(angle - a0, 2 * std::numbers::pi_v<float>);
    // fmod keeps the sign of its input: a0 = 90 and angle = -90 give -180, which becomes 180.
    if (rel < 0) rel += 2 * std::numbers::pi_v<float>;
    float d;
    // Needs a1 >= a0; otherwise only the two end caps remain.
    if (rel <= a1 - a0) {
      d = std::abs(Length(x - c.x, y - c.y) - radius);
    } else {
      d = std::min(Length(x - p0.x, y - p0.y), Length(x - p1.x, y - p1.y));
    }
    return d - halfWidth;
  };
}

Sdf Ring(Point c, float radius, float halfWidth) {
  return [=](float x, float y) { return std::abs(Length(x - c.x, y - c.y) - radius) - halfWidth; };
}

Sdf Union(std::vector<Sdf> shapes) {
  return [shapes = std::move(shapes)](float x, float y) {
    float d = 1e9f;
    for (const auto& s : shapes) d = std::min(d, s(x, y));
    return d;
  };
}

Sdf Subtract(Sdf shape, Sdf cut) {
  return [=](float x, float y) { return std::max(shape(x, y), -cut(x, y)); };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Sdf Offset(Sdf shape, float dx, float dy) {
  // Sampling at x - dx moves the shape by +dx.
  return [=](float x, float y) { return shape(x - dx, y - dy); };
}

Sdf Grow(Sdf shape, float amount) {
  return [=](float x, float y) { return shape(x, y) - amount; };
}

Sdf EdgeBand(Sdf shape, float dx, float dy) {
  // An offset of (0, 2) leaves a band along the top edge.
  return Subtract(shape, Offset(shape, dx, dy));
}

Sdf Outline(Sdf shape, float halfWidth) {
  return [=](float x, float y) { return std::abs(shape(x, y)) - halfWidth; };
}

}  // namespace tools::assets

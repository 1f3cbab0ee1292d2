// The widgets a node may carry: plain data that the drawing backend reads and input acts on. Layout is
// data (templates); behaviour is C++ in components. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

namespace engine {

class Node;

struct ImageWidget {
  Color color = Color::White();  // tint; multiplies the sprite
  std::string sprite;            // asset path without extension ("mj01/03"); empty draws a solid shape
  std::string overlay;           // a second sprite drawn over the first in the same rectangle and tint
  float cornerRadius = 0;
  Color gradientTop = Color::Clear();  // when its alpha > 0, a vertical gradient from this to `color`
  bool raycastTarget = false;          // takes pointer input (buttons and blockers set it)
  bool preserveAspect = false;
};

enum class TextAlign { UpperLeft, Upper, UpperRight, Left, Center, Right, LowerLeft, Lower, LowerRight };

struct TextWidget {
  std::string text;
  float fontSize = 32;
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1.0f;
};

struct ButtonWidget {
  std::string handler;            // template-given event name, sent to the nearest component that wants it
  std::function<void()> onClick;  // set by code; takes precedence over the handler name
  // Runs first on every click of an interactable button, before onClick or the handler (a button's own
  // click sound hooks in here, whoever sets onClick and whenever).
  std::function<void()> onPress;
  bool interactable = true;
};

struct ToggleWidget {
  bool isOn = false;
  std::string handler;
  std::function<void(bool)> onValueChanged;
  Ref<Node> graphic;  // shown while on
  std::string group;  // toggles of one group under one parent are exclusive
  bool interactable = true;
};

struct ScrollRectWidget {
  Ref<Node> content;
  bool horizontal = false;
  bool vertical = true;
  bool enabled = true;
  bool inertia = true;
  bool elastic = true;
  float decelerationRate = 0.135f;
  float elasticity = 0.1f;
  Vec2 normalizedPosition{0, 1};  // 0..1 per axis; y = 1 is the top
  Vec2 velocity;
  bool dragging = false;
  std::function<void(Vec2)> onValueChanged;
  // Drag events forwarded to code (paged views snap on end).
  std::function<void(Vec2)> onBeginDrag, onDrag, onEndDrag;
};

struct GridLayoutWidget {
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Vec2 padding;             // left, top
  int constraintCount = 0;  // columns when > 0 (rows for a horizontal-first grid)
  bool horizontal = false;  // fill columns first
};

struct FillWidget {
  float amount = 1;  // 0..1
  Color color = Color::White();
  Color background = Color::Clear();
  bool horizontal = true;
  float cornerRadius = 0;
};

struct ParticlesWidget {
  Color color = Color::White();
  float rate = 30;        // particles per second while emitting
  float lifetime = 0.5f;  // seconds
  float size = 12;
  float speed = 60;
  bool emitting = false;
  std::string sprite;
};

}  // namespace engine

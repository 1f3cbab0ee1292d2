// A tween of one node property (position, scale, rotation or alpha) from `from` to `to` over `duration`
// seconds after `delay`, played forward or in reverse from where it stands. It advances in the frame's
// tween phase while enabled, disables itself at its end and then calls `onFinished`. Main thread only.
#pragma once

#include <functional>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Node;

enum class TweenKind { Position, Scale, Rotation, Alpha };
enum class TweenEase { Linear, EaseIn, EaseOut, EaseInOut, BackOut };
// Once stops at the end; PingPong goes back and forth until switched off (a pulse).
enum class TweenStyle { Once, PingPong };

class Tween : public Component {
  ENGINE_COMPONENT(Tween, "Tween")

 public:
  Tween() { isTween = true; }

  TweenKind kind = TweenKind::Position;
  TweenEase ease = TweenEase::Linear;
  TweenStyle style = TweenStyle::Once;
  Vec3 from, to;  // position: local position; scale: x, y; rotation: z degrees in x; alpha: x
  float duration = 1;
  float delay = 0;
  Ref<Node> target;  // defaults to the tween's own node
  std::function<void()> onFinished;

  float factor() const { return factor_; }
  bool forward() const { return direction_ > 0; }

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Plays from the very beginning (factor 0) forward, whatever it did before.
  void Restart() {
    factor_ = 0;
    Play(true);
  }
  // Jumps back to the start (factor 0, or 1 when last played in reverse) without playing.
  void ResetToBeginning();
  // Applies the value at a factor 0..1 to the target.
  void Sample(float factor);

  void Bind(FieldBinder& binder) override;
  void TweenTick() override;

 private:
  Node* Target() const;
  float Eased(float t) const;

  float factor_ = 0;
  float direction_ = 1;
  float factorAtPlay_ = 0;
  double playStart_ = 0;
  bool playing_ = false;
};

// A four-point (cubic) Bezier path movement of a node's local position.
class BezierMove : public Component {
  ENGINE_COMPONENT(BezierMove, "BezierMove")

 public:
  BezierMove() { isTween = true; }

  Vec3 points[4];
  float duration = 0.5f;
  std::function<void()> onFinished;

  // Starts moving along the points from the beginning.
  void Play();
  void Stop() { playing_ = false; }
  bool playing() const { return playing_; }
  static Vec3 Evaluate(const Vec3 (&p)[4], float t);

  void Bind(FieldBinder& binder) override;
  void TweenTick() override;

 private:
  double start_ = 0;
  bool playing_ = false;
};

}  // namespace engine

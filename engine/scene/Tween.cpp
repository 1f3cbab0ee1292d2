#include "engine/scene/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace engine {

Node* Tween::Target() const {
  return target ? target.get() : node();
}

void Tween::Play(bool forward) {
  direction_ = forward ? 1.0f : -1.0f;
  factorAtPlay_ = factor_;
  playStart_ = Clock::Current().time() + std::max(0.0f, delay);
  playing_ = true;
  SetEnabled(true);
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->NotifyTweenActive();
}

void Tween::ResetToBeginning() {
  factor_ = direction_ > 0 ? 0.0f : 1.0f;
  playing_ = false;
  Sample(factor_);
}

float Tween::Eased(float t) const {
  switch (ease) {
    case TweenEase::Linear:
      return t;
    case TweenEase::EaseIn:
      return t * t;
    case TweenEase::EaseOut:
      return 1 - (1 - t) * (1 - t);
    case TweenEase::EaseInOut:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case TweenEase::BackOut: {
      const float s = 1.70158f;
      float u = t - 1;
      return 1 + u * u * ((s + 1) * u + s);
    }
  }
  return t;
}

void Tween::Sample(float f) {
  Node* n = Target();
  if (!n) return;
  float e = Eased(std::clamp(f, 0.0f, 1.0f));
  Vec3 v = Lerp(from, to, e);
  switch (kind) {
    case TweenKind::Position:
      n->SetLocalPosition(v);
      break;
    case TweenKind::Scale:
      n->localScale = {v.x, v.y};
      break;
    case TweenKind::Rotation:
      n->rotationZ = v.x;
      break;
    case TweenKind::Alpha:
      n->alpha = std::clamp(v.x, 0.0f, 1.0f);
      break;
  }
}

void Tween::TweenTick() {
  if (!playing_) return;
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->NotifyTweenActive();
  double elapsed = Clock::Current().time() - playStart_;
  if (elapsed < 0) return;
  float step = duration > 0 ? static_cast<float>(elapsed / duration) : 1.0f;
  if (style == TweenStyle::PingPong && duration > 0) {
    // Back and forth from where it was started, for as long as it stays on.
    float phase = std::fmod(factorAtPlay_ + direction_ * step + 2.0f, 2.0f);
    factor_ = phase <= 1.0f ? phase : 2.0f - phase;
    Sample(factor_);
    return;
  }
  factor_ = std::clamp(factorAtPlay_ + direction_ * step, 0.0f, 1.0f);
  Sample(factor_);
  bool ended = direction_ > 0 ? factor_ >= 1.0f : factor_ <= 0.0f;
  if (ended) {
    playing_ = false;
    SetEnabled(false);
    if (onFinished) {
      auto callback = onFinished;  // the callback may replace itself
      callback();
    }
  }
}

void Tween::Bind(FieldBinder& b) {
  std::string kindName = "position";
  b.Value("kind", kindName);
  if (kindName == "scale")
    kind = TweenKind::Scale;
  else if (kindName == "rotation")
    kind = TweenKind::Rotation;
  else if (kindName == "alpha")
    kind = TweenKind::Alpha;
  else
    kind = TweenKind::Position;
  std::string easeName = "linear";
  b.Value("ease", easeName);
  if (easeName == "in")
    ease = TweenEase::EaseIn;
  else if (easeName == "out")
    ease = TweenEase::EaseOut;
  else if (easeName == "inout")
    ease = TweenEase::EaseInOut;
  else if (easeName == "backout")
    ease = TweenEase::BackOut;
  b.Value("from", from);
  b.Value("to", to);
  std::string styleName = "once";
  b.Value("style", styleName);
  style = styleName == "pingpong" ? TweenStyle::PingPong : TweenStyle::Once;
  b.Value("duration", duration);
  b.Value("delay", delay);
  b.Node("target", target);
}

void BezierMove::Bind(FieldBinder& b) {
  b.Value("duration", duration);
}

void BezierMove::Play() {
  start_ = Clock::Current().time();
  playing_ = true;
  SetEnabled(true);
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->NotifyTweenActive();
}

Vec3 BezierMove::Evaluate(const Vec3 (&p)[4], float t) {
  float u = 1 - t;
  return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

void BezierMove::TweenTick() {
  if (!playing_) return;
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->NotifyTweenActive();
  float t = duration > 0 ? static_cast<float>((Clock::Current().time() - start_) / duration) : 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  node()->SetLocalPosition(Evaluate(points, t));
  if (t >= 1.0f) {
    playing_ = false;
    if (onFinished) {
      auto callback = onFinished;
      callback();
    }
  }
}

}  // namespace engine

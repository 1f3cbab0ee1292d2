#include "app/core/ScriptRunner.h"

#include <algorithm>
#include <cstdio>

#include "app/core/ScriptActions.h"

#include "app/core/HitTest.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace app {
namespace {
constexpr int kDragMoves = 8;    // a scripted drag moves in this many frames, like a finger would
// The down, moves and up of a gesture must share one id, as PointerDispatcher drops a move or up
// from an id other than the pressed one.
constexpr int kPointerId = 100;  // scripted taps use their own pointer id

std::string Describe(const ScriptStep& s) {
  std::string out = StepKindName(s.kind);
  if (!s.path.empty()) out += " " + s.path;
  return out;
}
}  // namespace

// runtime and pointer are held by reference and must outlive the calls made on the runner.
ScriptRunner::ScriptRunner(Script script, std::string name, engine::Runtime& runtime,
                           PointerDispatcher& pointer, ScreenshotFn screenshot)
    : script_(std::move(script)),
      name_(std::move(name)),
      runtime_(runtime),
      pointer_(pointer),
      screenshot_(std::move(screenshot)) {}

double ScriptRunner::Now() const {
  return runtime_.clock().realtimeSinceStartup();
}

double ScriptRunner::SecondsUntilDue() const {
  // Nothing is due any more, so the answer is far off; 0 would ask for a frame.
  if (state_ != State::Running) return 1e9;
  if (untilTime_ >= 0) return std::max(0.0, untilTime_ - Now());
  return 0;
}

// Returns false so that Execute can end with it directly. A message reads like demo:4: click
// Menu/Play: no node at 'Menu/Play'.
bool ScriptRunner::Fail(const ScriptStep& step, const std::string& why) {
  state_ = State::Failed;
  failedLine_ = step.line;
  failure_ = name_ + ":" + std::to_string(step.line) + ": " + Describe(step) + ": " + why;
  engine::Log::Debug("script failed: " + failure_);  // the front-end reports it
  return false;
}

engine::Node* ScriptRunner::FindShown(const ScriptStep& step, std::string& why) const {
  engine::Node* n = runtime_.scenes().FindPath(step.path);
  if (!n) {
    why = "no node at '" + step.path + "'";
    return nullptr;
  }
  if (!HitTest::IsVisible(n)) {
    why = "node '" + step.path + "' is not shown (inactive or faded out)";
    return nullptr;
  }
  return n;
}

ScriptRunner::State ScriptRunner::Advance() {
  while (state_ == State::Running) {
    if (held_ && held_()) return state_;
    // A drag in progress feeds one event per frame.
    if (dragNext_ < dragEvents_.size()) {
      pointer_.Queue(dragEvents_[dragNext_++]);
      if (dragNext_ == dragEvents_.size()) untilFrame_ = runtime_.clock().frameCount() + 1;
      return state_;
    }
    if (untilFrame_ > runtime_.clock().frameCount()) return state_;
    if (untilTime_ >= 0) {
      if (Now() + 1e-9 < untilTime_) return state_;
      untilTime_ = -1;
    }
    if (next_ >= script_.steps.size()) {
      state_ = State::Finished;
      break;
    }
    const ScriptStep& step = script_.steps[next_++];
    engine::Log::Debug("script " + name_ + ":" + std::to_string(step.line) + ": " + Describe(step));
    if (!Execute(step)) break;
  }
  return state_;
}

bool ScriptRunner::Execute(const ScriptStep& step) {
  const uint64_t frame = runtime_.clock().frameCount();
  std::string why;
  switch (step.kind) {
    case StepKind::Wait:
      untilTime_ = Now() + step.seconds;
      return true;
    case StepKind::Frames:
      untilFrame_ = frame + static_cast<uint64_t>(step.frames);
      return true;
    case StepKind::Click: {
      engine::Node* n = FindShown(step, why);
      if (!n) return Fail(step, why);
      if (!HitTest::ClickTarget(n) || (!n->button && !n->toggle))
        return Fail(step, "node '" + step.path + "' has no button or toggle");
      if ((n->button && !n->button->interactable) || (n->toggle && !n->toggle->interactable))
        return Fail(step, "node '" + step.path + "' is not interactable");
      engine::Vec2 c = HitTest::Center(n);
      engine::Node* hit = HitTest::At(runtime_.scenes(), c);
      if (HitTest::ClickTarget(hit) != n)
        return Fail(step, "node '" + step.path + "' is covered at its centre by '" +
                              (hit ? hit->Path() : "nothing") + "'");
      pointer_.Queue({engine::PointerEventKind::Down, c, kPointerId});
      pointer_.Queue({engine::PointerEventKind::Up, c, kPointerId});
      untilFrame_ = frame + 1;
      return true;
    }
    case StepKind::Tap:
      pointer_.Queue({engine::PointerEventKind::Down, {step.x, step.y}, kPointerId});
      pointer_.Queue({engine::PointerEventKind::Up, {step.x, step.y}, kPointerId});
      untilFrame_ = frame + 1;
      return true;
    case StepKind::Drag: {
      engine::Node* n = FindShown(step, why);
      if (!n) return Fail(step, why);
      engine::Vec2 c = HitTest::Center(n);
      engine::Node* hit = HitTest::At(runtime_.scenes(), c);
      if (!hit || !HitTest::IsWithin(hit, n))
        return Fail(step, "node '" + step.path + "' is covered at its centre by '" +
                              (hit ? hit->Path() : "nothing") + "'");
      dragEvents_.clear();
      dragNext_ = 0;
      dragEvents_.push_back({engine::PointerEventKind::Down, c, kPointerId});
      engine::Vec2 d{step.x, step.y};
      for (int i = 1; i <= kDragMoves; ++i)
        dragEvents_.push_back(
            {engine::PointerEventKind::Move, c + d * (static_cast<float>(i) / kDragMoves), kPointerId});
      dragEvents_.push_back({engine::PointerEventKind::Up, c + d, kPointerId});
      return true;
    }
    case StepKind::Back:
      runtime_.input().backKeyDown = true;
      untilFrame_ = frame + 1;
      return true;
    case StepKind::Call: {
      int skip = 0;
      if (!ScriptActions::Run(step.path, step.text, why, &skip)) return Fail(step, why);
      next_ = std::min(script_.steps.size(), next_ + static_cast<size_t>(std::max(skip, 0)));
      untilFrame_ = frame + 1;
      return true;
    }
    case StepKind::Shot:
      if (!screenshot_) return Fail(step, "screenshots are not available here");
      if (!screenshot_(step.path, why)) return Fail(step, why);
      engine::Log::Debug("screenshot: " + step.path);
      return true;
    case StepKind::ExpectVisible:
      if (!FindShown(step, why)) return Fail(step, why);
      return true;
    case StepKind::ExpectHidden: {
      engine::Node* n = runtime_.scenes().FindPath(step.path);
      if (n && HitTest::IsVisible(n)) return Fail(step, "node '" + step.path + "' is shown");
      return true;
    }
    case StepKind::ExpectText: {
      engine::Node* n = FindShown(step, why);
      if (!n) return Fail(step, why);
      if (!n->text) return Fail(step, "node '" + step.path + "' has no text");
      if (n->text->text != step.text)
        return Fail(step, "text is \"" + n->text->text + "\", expected \"" + step.text + "\"");
      return true;
    }
    case StepKind::Say:
      // Flushed at once: whoever watches a long run (scripts/run, a pipe) sees it as it happens.
      std::printf("%s\n", step.text.c_str());
      std::fflush(stdout);
      return true;
    case StepKind::CloseAd:
      // The program that runs the simulated ad networks offers the close as an action.
      if (!ScriptActions::Run(kCloseAdAction, "", why)) {
        if (why.rfind("no action named", 0) == 0) why = "no simulated ad networks run in this program";
        return Fail(step, why);
      }
      untilFrame_ = frame + 1;
      return true;
    case StepKind::Quit:
      quit_ = true;
      state_ = State::Finished;
      return true;
  }
  return true;
}

}  // namespace app

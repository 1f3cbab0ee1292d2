#include "engine/scene/Runtime.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Teardown.h"

namespace engine {
namespace {
Runtime* currentRuntime = nullptr;

// Lists parents before their children, in sibling order, and that becomes the order of the hooks.
// An inactive or destroy-pending node hides its whole subtree.
void Collect(Node* n, std::vector<Component*>& out) {
  if (!n->activeSelf() || n->IsDestroyPending()) return;
  for (auto& c : n->components()) out.push_back(c.get());
  for (auto& child : n->children()) Collect(child.get(), out);
}

bool Live(Component* c) {
  return c->isActiveAndEnabled();
}
}  // namespace

// Runs OnDisable on all of a node's components before the first OnDestroy, then descends to the
// children. The flags are cleared before the hooks are called, so a node reached twice, once
// queued itself and once through its parent, gets its hooks only once.
void TeardownNode(Node* node) {
  Runtime* rt = Runtime::CurrentOrNull();
  for (auto& c : node->components()) {
    if (c->enabledCalled) {
      c->enabledCalled = false;
      c->OnDisable();
    }
  }
  for (auto& c : node->components()) {
    if (rt && c->routineCount > 0) {
      rt->routines().StopOwnedBy(c.get());
      c->routineCount = 0;
    }
    if (c->awoken) {
      c->awoken = false;
      c->OnDestroy();
    }
  }
  for (size_t i = 0; i < node->childCount(); ++i) TeardownNode(node->child(i));
}

Runtime::Runtime() : scenes_(std::make_unique<SceneManager>()) {
  // Runtimes nest: the destructor restores the previous one, so they must be destroyed in reverse
  // order of creation.
  previous_ = currentRuntime;
  currentRuntime = this;
  Clock::SetCurrent(&clock_);
}

Runtime::~Runtime() {
  // Scenes go first so their OnDestroy hooks still find this runtime.
  scheduler_.KillAll();
  scenes_.reset();
  routines_.StopAll();
  currentRuntime = previous_;
  Clock::SetCurrent(previous_ ? &previous_->clock_ : nullptr);
}

Runtime& Runtime::Current() {
  return *currentRuntime;
}
Runtime* Runtime::CurrentOrNull() {
  return currentRuntime;
}

void Runtime::CollectComponents() {
  frameComponents_.clear();
  for (Scene* s : {&scenes_->active(), &scenes_->keepAlive()}) {
    for (size_t i = 0; i < s->roots().size(); ++i) Collect(s->roots()[i].get(), frameComponents_);
  }
}

void Runtime::Frame(double dt) {
  Clock::SetCurrent(&clock_);
  clock_.BeginFrame(dt);

  LocalClock::Shared().Advance(dt);  // a simulated local clock moves with the frames

  clock_.SetPhase(FramePhase::Input);
  WebClient::Shared().Poll();  // completions and their callbacks arrive here, on the main thread
  for (size_t i = 0; i < pollers_.size(); ++i) pollers_[i].poll();
  if (dispatchInput) dispatchInput();

  // Components are gathered once per frame; objects made during the frame join the next one. Nothing
  // is deleted before the destroy phase, so the pointers stay valid all frame.
  CollectComponents();

  clock_.SetPhase(FramePhase::Fixed);
  fixedAccumulator_ += dt * clock_.timeScale();
  for (int steps = 0; fixedAccumulator_ >= Clock::kFixedStep && steps < 8; ++steps) {
    fixedAccumulator_ -= Clock::kFixedStep;
    clock_.CountFixedStep();
    for (Component* c : frameComponents_) {
      if (Live(c)) c->FixedUpdate();
    }
    routines_.Step(clock_);
    scheduler_.Step(clock_);
  }
  if (fixedAccumulator_ > Clock::kFixedStep) fixedAccumulator_ = 0;  // drop what a stall left behind

  clock_.SetPhase(FramePhase::Update);
  for (Component* c : frameComponents_) {
    if (!Live(c)) continue;
    if (!c->started) {
      c->started = true;
      c->Start();
      if (!Live(c)) continue;
    }
    c->Update();
  }

  clock_.SetPhase(FramePhase::Routines);
  routines_.Step(clock_);
  scheduler_.Step(clock_);
  scenes_->StepLoads();

  clock_.SetPhase(FramePhase::Tweens);
  for (Component* c : frameComponents_) {
    if (c->isTween && Live(c) && c->started) c->TweenTick();
  }

  clock_.SetPhase(FramePhase::LateUpdate);
  for (Component* c : frameComponents_) {
    if (Live(c) && c->started) c->LateUpdate();
  }

  clock_.SetPhase(FramePhase::Draw);
  if (draw) draw();

  clock_.SetPhase(FramePhase::EndOfFrame);
  routines_.Step(clock_);
  scheduler_.Step(clock_);

  clock_.SetPhase(FramePhase::Destroy);
  DestroyQueued();
  scenes_->ActivatePending();
  frameComponents_.clear();

  input_.BeginFrame();
  clock_.SetPhase(FramePhase::Idle);
}

void Runtime::QueueDestroy(Node* node) {
  destroyQueue_.push_back(Ref<Node>(node));
}

void Runtime::DestroyQueued() {
  // OnDestroy hooks may destroy more objects; those are handled in the same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Node* node = destroyQueue_[i].get();
    if (!node) continue;
    TeardownNode(node);
  }
  // Freeing waits until all teardown hooks have run. Deleting a parent also deletes its children,
  // so a child queued separately reads as null here and is skipped.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Node* node = destroyQueue_[i].get();
    if (!node) continue;
    std::unique_ptr<Node> owned;
    node->DetachFromParent(owned);
    owned.reset();
  }
  destroyQueue_.clear();
}

// Borrows the frame's component list and clears it, so call this between frames, not from a hook.
void Runtime::SetPaused(bool paused) {
  CollectComponents();
  for (Component* c : frameComponents_) {
    if (Live(c)) c->OnApplicationPause(paused);
  }
  frameComponents_.clear();
}

double Runtime::SecondsUntilDue() const {
  if (tweenActiveFrame_ + 1 >= clock_.frameCount() || frameRequested_ >= clock_.frameCount()) return 0;
  if (scenes_->HasPendingLoads() || WebClient::Shared().PendingCount() > 0) return 0;
  double due = std::min(routines_.SecondsUntilDue(clock_), scheduler_.SecondsUntilDue(clock_));
  for (const Poller& p : pollers_) {
    if (due <= 0) break;
    if (p.due) due = std::min(due, p.due());
  }
  return std::max(0.0, due);
}

bool Runtime::IsAnimating() const {
  // A tween noted in frame 10 still counts while the frame count is 11, but not at 12.
  return routines_.Count() > 0 || scheduler_.Count() > 0 || tweenActiveFrame_ + 1 >= clock_.frameCount();
}

}  // namespace engine

#include "engine/scene/Component.h"

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace engine {

Component::~Component() {
  if (routineCount > 0) {
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->routines().StopOwnedBy(this);
  }
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!node_ || !node_->activeInHierarchy() || !node_->scene()) return;
  if (enabled && !enabledCalled) {
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->RequestNextFrame();
    if (!awoken) {
      awoken = true;
      Awake();
    }
    enabledCalled = true;
    OnEnable();
  } else if (!enabled && enabledCalled) {
    enabledCalled = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ && !node_->IsDestroyPending() && node_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (routine.Done()) return 0;
  if (!node_ || !node_->activeInHierarchy() || node_->IsDestroyPending()) {
    Log::Warning(std::string("StartRoutine on inactive '") + (node_ ? node_->name : "?") + "' ignored");
    return 0;
  }
  Runtime* rt = Runtime::CurrentOrNull();
  if (!rt) return 0;
  // Not lowered when one routine ends or is stopped by id, so it can exceed the live number.
  ++routineCount;
  return rt->routines().Add(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->routines().StopOwnedBy(this);
  routineCount = 0;
}

}  // namespace engine

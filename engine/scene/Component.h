// Behaviour attached to a node. The runtime calls the hooks: Awake when made (on an active node),
// OnEnable/OnDisable with activity, Start before the first Update, Update, LateUpdate after the update
// pass, FixedUpdate at the fixed rate, OnApplicationPause when the app goes to the background and back,
// OnDestroy before deletion. Routines started here stop when the node is deactivated or destroyed.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineList.h"
#include "engine/scene/Object.h"

namespace engine {

class Node;
class FieldBinder;

class Component : public Object {
 public:
  ~Component() override;

  Node* node() const { return node_; }
  // The full type name: the class name for game types, "Namespace.Class" for the services package.
  virtual const char* TypeName() const { return "Component"; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component: its first step has already run; returns 0 when it finished
  // in that step or when the node is inactive (the routine is then dropped, as the engine would refuse it).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Template instancing binds serialized fields here (child paths, values) before Awake.
  virtual void Bind(FieldBinder& binder) {}
  // A template's button or toggle handler name that reached this component; true when handled.
  virtual bool OnUIEvent(std::string_view name) { return false; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  // Tweens advance in their own phase, after the routines.
  virtual void TweenTick() {}

  // Runtime side.
  void SetNode(Node* node) { node_ = node; }
  bool isTween = false;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;  // OnEnable ran and OnDisable has not since
  int routineCount = 0;        // an upper bound, so deactivation skips the routine scan when zero

 private:
  Node* node_ = nullptr;
  bool enabled_ = true;
};

// Declares the type name of a component class; put it in the class body.
#define ENGINE_COMPONENT(Class, Name)            \
 public:                                         \
  static constexpr const char* kTypeName = Name; \
  const char* TypeName() const override {        \
    return kTypeName;                            \
  }                                              \
                                                 \
 private:

}  // namespace engine

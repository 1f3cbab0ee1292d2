// A layer the back key stops at: a shown dialog, a full-screen ad. Each frame's back press belongs to the
// top one of all canvases (the last up in drawing order) and to it alone; the layers under it never see
// it. A component that is such a layer also derives from this and asks `IsFor(this)` in its late update
// (late updates run in drawing order, so the layers under the top one have asked before it acts).
// Main thread.
#pragma once

namespace engine {

class Component;

class BackKeyLayer {
 public:
  virtual ~BackKeyLayer() = default;
  // Whether the layer is up now (shown, not on its way out).
  virtual bool TakesBackKey() const = 0;

  // True when the back key went down in this frame and `layer` is the top layer that takes it.
  static bool IsFor(const Component* layer);
};

}  // namespace engine

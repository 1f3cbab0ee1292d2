// Turns SDL events into the game's input: left mouse button and touch fingers become pointer down / move /
// up in canvas units (queued on the PointerDispatcher, which clicks and drags in the next frame's input
// phase); Escape and the Android back key set this frame's back key; minimising, hiding (a browser tab
// out of sight) and the app going to the background pause the runtime, and coming back resumes it. Owned
// by the App. Main thread only.
#pragma once

#include <SDL.h>

#include <functional>

#include "engine/math/Vec.h"

namespace engine {
class Runtime;
}
namespace app {
class PointerDispatcher;
}

namespace frontend {

class InputDispatcher {
 public:
  enum class Result { Ignored, Input, Redraw, Quit };
  using ToCanvas = std::function<engine::Vec2(float, float)>;

  // windowToCanvas maps window coordinates, touchToCanvas normalized (0..1) touch coordinates.
  InputDispatcher(engine::Runtime& runtime, app::PointerDispatcher& pointer, ToCanvas windowToCanvas,
                  ToCanvas touchToCanvas);
  ~InputDispatcher();
  InputDispatcher(const InputDispatcher&) = delete;
  InputDispatcher& operator=(const InputDispatcher&) = delete;

  Result Handle(const SDL_Event& event);
  bool paused() const { return paused_; }

 private:
  void SetPaused(bool paused);

  engine::Runtime& runtime_;
  app::PointerDispatcher& pointer_;
  ToCanvas windowToCanvas_, touchToCanvas_;
  bool mouseDown_ = false;
  bool paused_ = false;
};

}  // namespace frontend

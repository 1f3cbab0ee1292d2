// Input of the current frame as the front-end delivered it: the back key, pointer events in canvas
// units (origin bottom-left of the 720 x 1280 canvas) and typed text. Cleared at the start of each
// frame. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
  PointerEventKind kind;
  Vec2 position;
  int pointerId = 0;
};

struct Input {
  bool backKeyDown = false;  // went down in this frame
  std::vector<PointerEvent> events;
  bool pointerHeld = false;
  Vec2 pointerPosition;
  std::string typedText;  // text typed in this frame (UTF-8), for a focused text input
  int erasedChars = 0;    // backspace presses in this frame

  bool GetBackKeyDown() const { return backKeyDown; }
  void BeginFrame() {
    backKeyDown = false;
    events.clear();
    typedText.clear();
    erasedChars = 0;
  }
};

}  // namespace engine

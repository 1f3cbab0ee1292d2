#include "app/frontend/InputDispatcher.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "app/core/PointerDispatcher.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace frontend {
namespace {
constexpr int kMousePointer = 0;
// Finger ids are 64-bit and arbitrary; keep them apart from the mouse and script pointers.
int FingerPointer(SDL_FingerID id) {
  // The unsigned cast keeps the remainder from going negative, so results run from 1000 to
  // 1000999; finger 2000005 becomes 1005.
  return 1000 + static_cast<int>(static_cast<uint64_t>(id) % 1000000);
}
}  // namespace

InputDispatcher::InputDispatcher(engine::Runtime& runtime, app::PointerDispatcher& pointer,
                                 ToCanvas windowToCanvas, ToCanvas touchToCanvas)
    : runtime_(runtime),
      pointer_(pointer),
      windowToCanvas_(std::move(windowToCanvas)),
      touchToCanvas_(std::move(touchToCanvas)) {
#ifdef __EMSCRIPTEN__
  // The browser's tab hidden and shown again is the phone's app going to the background and back. Taken
  // at once from the page's event: a hidden tab runs no frames, so a queued event would wait for the
  // tab's return.
  emscripten_set_visibilitychange_callback(
      this, false, [](int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        static_cast<InputDispatcher*>(self)->SetPaused(event->hidden != 0);
        return EM_FALSE;
      });
#endif
}

InputDispatcher::~InputDispatcher() {
#ifdef __EMSCRIPTEN__
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
#endif
}

void InputDispatcher::SetPaused(bool paused) {
  // Minimizing and entering the background can both report one change; the runtime hears of it
  // once.
  if (paused == paused_) return;
  paused_ = paused;
  engine::Log::Debug(paused ? "app paused" : "app resumed");
  runtime_.SetPaused(paused);
}

InputDispatcher::Result InputDispatcher::Handle(const SDL_Event& e) {
  using engine::PointerEventKind;
  switch (e.type) {
    case SDL_QUIT:
      return Result::Quit;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return Result::Ignored;
      mouseDown_ = true;
      pointer_.Queue({PointerEventKind::Down, windowToCanvas_(e.button.x, e.button.y), kMousePointer});
      return Result::Input;
    case SDL_MOUSEMOTION:
      if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) return Result::Ignored;
      pointer_.Queue({PointerEventKind::Move, windowToCanvas_(e.motion.x, e.motion.y), kMousePointer});
      return Result::Input;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || !mouseDown_)
        return Result::Ignored;
      mouseDown_ = false;
      pointer_.Queue({PointerEventKind::Up, windowToCanvas_(e.button.x, e.button.y), kMousePointer});
      return Result::Input;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      PointerEventKind kind = e.type == SDL_FINGERDOWN ? PointerEventKind::Down
                              : e.type == SDL_FINGERUP ? PointerEventKind::Up
                                                       : PointerEventKind::Move;
      pointer_.Queue({kind, touchToCanvas_(e.tfinger.x, e.tfinger.y), FingerPointer(e.tfinger.fingerId)});
      return Result::Input;
    }
    case SDL_TEXTINPUT:
      runtime_.input().typedText += e.text.text;
      return Result::Input;
    case SDL_KEYDOWN:
      // Held down, the backspace keeps erasing, as in any text field.
      if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
        ++runtime_.input().erasedChars;
        return Result::Input;
      }
      if (e.key.repeat) return Result::Ignored;
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        runtime_.input().backKeyDown = true;
        return Result::Input;
      }
      return Result::Ignored;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      return Result::Redraw;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      return Result::Redraw;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // A browser tab out of sight (another tab, the phone's home screen) is hidden; a desktop
        // window minimised is also hidden, and paused once.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetPaused(true);
          return Result::Redraw;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          SetPaused(false);
          return Result::Redraw;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          return Result::Redraw;
        default:
          return Result::Ignored;
      }
    default:
      return Result::Ignored;
  }
}

}  // namespace frontend

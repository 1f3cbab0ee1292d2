// Keeps an error of the X window system from ending the program. Xlib's own handler exits on the first
// error, so a window destroyed from outside (`xkill`, `xdotool windowclose`, a crashed window manager)
// would end the game mid-frame. Once installed, an error is logged and remembered instead, and the
// frame loop ends cleanly at its next turn (the store closed as at any quit). Installed before SDL's
// video starts, it is also the handler SDL chains its own to and puts back when it shuts down, so the
// errors of tearing down a window that is already gone are taken too. Xlib's handler is process-wide,
// so the flag behind it is too. Main thread.
#pragma once

#include <string>

namespace frontend {

class WindowSystemErrors {
 public:
  // Installs the handler (before SDL_Init of the video, when an X display is named).
  static void Install();
  // Puts Xlib's previous handler back (after SDL has shut down).
  static void Uninstall();
  // True once an error came since Install; `first` gets its description.
  static bool Failed(std::string* first = nullptr);
};

}  // namespace frontend

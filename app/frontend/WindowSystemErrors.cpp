#include "app/frontend/WindowSystemErrors.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace frontend {
namespace {

std::atomic<bool> failed{false};
char firstError[256] = {0};
XErrorHandler previous = nullptr;
bool installed = false;

int OnXError(Display* display, XErrorEvent* event) {
  if (!failed.exchange(true)) {
    char text[160] = {0};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::snprintf(firstError, sizeof firstError, "%s (request %d, resource 0x%lx)", text,
                  static_cast<int>(event->request_code), static_cast<unsigned long>(event->resourceid));
  }
  return 0;  // handled: Xlib goes on, the frame loop ends at its next turn
}

}  // namespace

void WindowSystemErrors::Install() {
  if (installed) return;
  failed = false;
  firstError[0] = 0;
  previous = XSetErrorHandler(OnXError);
  installed = true;
}

void WindowSystemErrors::Uninstall() {
  if (!installed) return;
  XSetErrorHandler(previous);
  previous = nullptr;
  installed = false;
}

bool WindowSystemErrors::Failed(std::string* first) {
  if (!failed) return false;
  if (first) *first = firstError;
  return true;
}

}  // namespace frontend

// The browser has no X window system: nothing to install, and no error of it ever comes.
#include "app/frontend/WindowSystemErrors.h"

namespace frontend {

void WindowSystemErrors::Install() {}

void WindowSystemErrors::Uninstall() {}

bool WindowSystemErrors::Failed(std::string*) {
  return false;
}

}  // namespace frontend

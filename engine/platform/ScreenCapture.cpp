/*
 * Forwards capture requests to the one installed handler, whose result and error text pass through
 * unchanged.
 */
#include "engine/platform/ScreenCapture.h"

namespace engine {
namespace {
ScreenCapture::Handler& Current() {
  static ScreenCapture::Handler handler;
  return handler;
}
}  // namespace

void ScreenCapture::SetHandler(Handler handler) {
  Current() = std::move(handler);
}

bool ScreenCapture::CapturePng(float x, float y, float w, float h, const std::filesystem::path& file,
                               std::string& error) {
  // An empty handler, whether never set or cleared through SetHandler, is answered here because
  // calling it would throw.
  if (!Current()) {
    error = "no screen to capture (no front-end)";
    return false;
  }
  return Current()(x, y, w, h, file, error);
}

}  // namespace engine

// Reading a rectangle of the screen into a PNG file, for the developer aids (board thumbnails, a
// screenshot). The front-end installs the handler that draws and reads its output; without one a capture
// fails with a reason. Rectangles are in canvas units, origin bottom-left. Main thread, end of frame.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class ScreenCapture {
 public:
  using Handler =
      std::function<bool(float x, float y, float w, float h, const std::filesystem::path& file, std::string& error)>;
  static void SetHandler(Handler handler);
  // False with the reason when no handler is installed or the handler fails.
  static bool CapturePng(float x, float y, float w, float h, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine

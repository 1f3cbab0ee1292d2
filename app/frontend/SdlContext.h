// Starts and stops the SDL libraries the front-end uses (SDL subsystems, SDL_ttf, SDL_image) for the
// lifetime of one object: the program, a test fixture or a benchmark owns one. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace frontend {

class SdlContext {
 public:
  // `subsystems` are SDL_INIT_* flags (0 for drawing on surfaces only). ok() tells whether it worked.
  explicit SdlContext(uint32_t subsystems);
  ~SdlContext();
  SdlContext(const SdlContext&) = delete;
  SdlContext& operator=(const SdlContext&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  uint32_t subsystems_ = 0;
  bool ttf_ = false, image_ = false;
  std::string error_;
};

// Without a display SDL must be told to draw offscreen: sets SDL_VIDEODRIVER (offscreen) and
// SDL_RENDER_DRIVER (software) unless already set. True when it changed anything.
bool PrepareHeadlessVideo();
bool HasDisplay();

}  // namespace frontend

/*
 * Captures a fixed screen rectangle to a PNG from a routine and logs a failed capture.
 */
#include "game/board/UITexture.h"

#include "engine/log/Log.h"
#include "engine/platform/ScreenCapture.h"
#include "game/audio/EffectPlayback.h"

void UITexture::cap() {
  StartRoutine(CapRoutine());
}

engine::Routine UITexture::CapRoutine() {
  // Suspended until the frame ends, so the capture holds a finished picture.
  co_await engine::EndOfFrame();
  const auto file = EffectPlayback::StreamingAsset("ScreenShot.png");
  std::string error;
  if (!engine::ScreenCapture::CapturePng(0, 230, 720, 940, file, error))
    engine::Log::Error("UITexture.cap: " + error);
}

// A 64-bit digest of everything the Renderer would draw for the loaded scenes: the same walk as
// Renderer::DrawFrame (hidden and faded-out subtrees skipped) over each drawn node's place on the canvas,
// rectangle and widgets. Two equal digests mean the same picture, so the frame loop skips drawing and
// presenting a frame in which nothing changed. Pure; main thread, in the draw phase.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {
class SceneManager;
}

namespace frontend {

uint64_t FrameFingerprint(engine::SceneManager& scenes, SDL_Rect viewport);

}  // namespace frontend

// Builds the main scene: the root "Canvas" with the screen controller and every dialog made from its
// template, in drawing order (screens first, then tips), and the controller's references wired. The
// front-end registers it as "MainScene"; tests build it directly. Main thread.
#pragma once

namespace engine {
class Scene;
}

// Registers every component class the scene's templates name (engine, ui, progress, audio, board,
// screens). Safe to call more than once.
void RegisterGameComponents();

// `lazy`: only the first screen's dialogs are made now, the others in the idle frames after it shows
// (DialogLoader::FinishCurrent makes them at once when needed sooner).
void BuildMainScene(engine::Scene& scene, bool lazy = false);

// The demo's autoplay: when on, the scene gets a DemoAutoplay that plays each board to the win.
void SetMainSceneDemo(bool on);

// Developer aids: the frame-rate display on the canvas and the game screen's thumbnail run.
void SetMainSceneDeveloperAids(bool on);

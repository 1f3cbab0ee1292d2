#include "app/frontend/App.h"

#include <chrono>
#include <cstdio>

#include <SDL.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/core/ParticleField.h"
#include "app/core/PointerDispatcher.h"
#include "app/core/ScriptRunner.h"
#include "app/core/TargetDump.h"
#include "app/frontend/FrameReport.h"
#include "app/frontend/InputDispatcher.h"
#include "app/frontend/MixerAudio.h"
#include "app/frontend/Renderer.h"
#include "app/frontend/RendererChoice.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlContext.h"
#include "app/frontend/Window.h"
#include "app/frontend/WindowSystemErrors.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PhoneBridge.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/scene/GridLayout.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace frontend {
namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;
// A stall (a debugger, a slow frame) does not jump the game ahead; the time the loop chose to sleep
// while nothing was due is counted whole, so the game's clock keeps to the wall clock.
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kAfterInputSeconds = 0.5;  // keep drawing a little after input: its effects show
// The start-up frames (the loading scene's batches, one frame apart, then the first screen) run back to
// back until the first screen takes input: pacing them to 60 a second only made the player wait. A run
// whose first screen never reports itself ready is paced after this many frames.
constexpr uint64_t kUnpacedStartFrames = 30;
#ifndef __EMSCRIPTEN__
constexpr int kIdleWakeMs = 1000;  // an idle wait looks again at what is due this often
#endif

std::filesystem::path MakeTempDir(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

// The drawing target of a headless run: a software renderer on a surface the size of the canvas.
struct SurfaceTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SurfaceTarget(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SurfaceTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

class AppRun {
 public:
  AppRun(const app::AppOptions& o, const AppHooks& h) : options_(o), hooks_(h) {}
  // Sets up; false (with the exit code kept) when the run cannot start.
  bool Start();
  // One pass of the frame loop: events, the script, a frame, the timers. False once the run is over.
  bool Step();
  // Tears down in order after a run that started; the exit code.
  int Finish();
  int ExitCode() const { return exitCode_; }

 private:
  bool Setup(std::string& error);
  bool LoadScript(std::string& error);
  bool TakeScreenshot(const std::filesystem::path& file, std::string& error);
  void Draw();
  double Now() const;
  bool WantsFrame() const;
  void NoteSceneChange();
  double SecondsToNextTimer() const;
  double SecondsToWait(double sinceLastFrame) const;
  void DumpTargets();

  const app::AppOptions& options_;
  const AppHooks& hooks_;
  std::unique_ptr<SdlContext> sdl_;
  std::unique_ptr<Window> window_;
  uint64_t framesRun_ = 0;
  bool startupReported_ = false;
  // The audio backend while its music decoding is held for the start (owned by engine::Audio).
  MixerAudio* heldAudio_ = nullptr;
  bool firstScreenReady_ = false;  // the first screen is drawn, taking input (or start-up frames are over)
  std::string rendererReport_;     // the renderer in use and why, for --startup-report
  // The next frame is drawn and presented whole, even when its draw list reads as the last one drawn:
  // set when the window's contents may have been lost.
  bool forceDraw_ = true;
  bool drewThisFrame_ = false;
  FrameReport frameReport_;
  // The active scene as of the last frame, and the frame it became active: a scene just switched to
  // has objects still to start, with nothing animating yet.
  const engine::Scene* lastScene_ = nullptr;
  std::string lastSceneName_;
  uint64_t sceneFrame_ = 0;
  std::unique_ptr<SurfaceTarget> surface_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<InputDispatcher> input_;
  std::unique_ptr<app::ScriptRunner> script_;
  app::PointerDispatcher pointer_;
  app::ParticleField particles_;
  std::filesystem::path shotBase_;
  bool screenshotDone_ = false;
  bool quit_ = false;
  int exitCode_ = 0;
  uint64_t startTicks_ = 0;
  std::string dumped_;  // the targets last written by --dump-targets
  double lastInput_ = -1e9;
  uint64_t lastFrame_ = 0;    // performance counter at the last frame
  uint64_t lastPicture_ = 0;  // performance counter at the last frame drawn (or the start)
  bool redraw_ = true;
  double slept_ = 0;  // seconds of the idle wait since the last frame
};

double AppRun::Now() const {
  // Headless runs count game time (as fast as they go); a window counts the wall clock.
  if (!window_) return runtime_->clock().realtimeSinceStartup();
  return static_cast<double>(SDL_GetTicks64() - startTicks_) / 1000.0;
}

bool AppRun::Setup(std::string& error) {
  uint32_t subsystems = options_.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO;
  if (!options_.headless && !HasDisplay() && !std::getenv("SDL_VIDEODRIVER")) {
    // A window nobody can see that never ends (no demo, script or --quit-after to end it) helps no one.
    if (!options_.demo && options_.script.empty() && !options_.quitAfter) {
      error =
          "no display ($DISPLAY and $WAYLAND_DISPLAY are unset), so no window can open.\n"
          "  Play on a desktop session, or without one:\n"
          "    mahjong --demo           plays a level offscreen and writes screenshots (scripts/run does "
          "this)\n"
          "    mahjong --headless ...   scripts and screenshots without a window\n"
          "    SDL_VIDEODRIVER=offscreen mahjong ...   draws offscreen all the same";
      return false;
    }
    if (PrepareHeadlessVideo())
      engine::Log::Info(
          "no display: drawing offscreen (SDL_VIDEODRIVER=offscreen, SDL_RENDER_DRIVER=software)");
  }
  const char* x11 = std::getenv("DISPLAY");
  if (!options_.headless && x11 && *x11) WindowSystemErrors::Install();
  sdl_ = std::make_unique<SdlContext>(subsystems & ~SDL_INIT_AUDIO);
  if (!sdl_->ok()) {
    error = sdl_->error();
    return false;
  }

  runtime_ = std::make_unique<engine::Runtime>();
  // The game's own quit (the developer panel's clear) ends the loop like closing the window.
  engine::PhoneBridge::SetQuitHook([this] { quit_ = true; });
  std::vector<std::filesystem::path> roots{engine::Paths::AssetsDir(), engine::Paths::ResourcesDir()};
  SDL_Renderer* target = nullptr;
  if (options_.headless) {
    int w = options_.windowWidth > 0 ? options_.windowWidth : 720;
    int h = options_.windowHeight > 0 ? options_.windowHeight : 1280;
    surface_ = std::make_unique<SurfaceTarget>(w, h);
    if (!surface_->renderer) {
      error = std::string("cannot make a software renderer: ") + SDL_GetError();
      return false;
    }
    target = surface_->renderer;
    renderer_ = std::make_unique<Renderer>(target, roots);
    renderer_->SetViewport(Renderer::FitCanvas(w, h));
    engine::PlatformInfo::SetScreenSize(w, h);
  } else {
    RendererKind kind = RendererKind::Auto;
    ParseRendererKind(options_.renderer, kind);  // the command line accepted only the three names
    const RendererChoice choice = ChooseRenderer(kind, ReadRendererFacts());
    window_ = std::make_unique<Window>("Mahjong Solitaire", options_.windowWidth, options_.windowHeight,
                                       choice.software);
    if (!window_->ok()) {
      error = window_->error();
      return false;
    }
    rendererReport_ = window_->RendererName() + " (" + choice.reason + ")";
    // "Send the app to the background": a desktop program has no background to go on in, and a window
    // merely minimised (or left as it is, without a window manager) reads as an Exit that did nothing.
    // It ends the program as closing the window does; the store is closed on the way out.
#ifdef __EMSCRIPTEN__
    // In the browser the page goes back past itself, as a phone's app leaves for what was before it; a
    // tab opened on the game has nothing before it and stays on the page (a page cannot close itself).
    engine::PhoneBridge::SetMoveTaskToBackHook([] {
      engine::Log::Info("moveTaskToBack: the page goes back in the browser's history");
      EM_ASM({
        if (Module.leavePage) Module.leavePage();
      });
    });
#else
    engine::PhoneBridge::SetMoveTaskToBackHook([this] {
      engine::Log::Info("moveTaskToBack: the desktop program ends");
      quit_ = true;
    });
#endif
    SDL_Window* sdlWindow = window_->sdl();
    // The phone's screen is the window, in pixels, as it is at each question (resizes included).
    engine::PlatformInfo::SetScreenSource([sdlWindow] {
      engine::ScreenSize size{0, 0};
      SDL_GetWindowSizeInPixels(sdlWindow, &size.width, &size.height);
      return size;
    });
    target = window_->renderer();
    renderer_ = std::make_unique<Renderer>(target, roots);
    renderer_->SetViewport(window_->CanvasViewport());
    engine::Log::Debug("renderer: " + rendererReport_);
    input_ = std::make_unique<InputDispatcher>(
        *runtime_, pointer_, [this](float x, float y) { return window_->WindowToCanvas(x, y); },
        [this](float x, float y) { return window_->TouchToCanvas(x, y); });
#ifdef __EMSCRIPTEN__
    // A hidden tab gets no animation frames, so its events would wait for it to come back: the pause
    // and resume are taken as SDL reports them, and kept out of the queue.
    SDL_SetEventFilter(
        [](void* self, SDL_Event* e) {
          auto* run = static_cast<AppRun*>(self);
          if (e->type != SDL_WINDOWEVENT ||
              (e->window.event != SDL_WINDOWEVENT_HIDDEN && e->window.event != SDL_WINDOWEVENT_SHOWN))
            return 1;
          if (run->input_ && run->input_->Handle(*e) == InputDispatcher::Result::Redraw) {
            run->redraw_ = true;
            run->forceDraw_ = true;
          }
          return 0;
        },
        this);
#endif

    // Sound: the game goes on silent when the device cannot be opened.
    std::string audioError;
    std::unique_ptr<MixerAudio> audio;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audio = MixerAudio::Open(audioError);
    } else {
      audioError = SDL_GetError();
    }
    if (audio) {
      // The music's decode waits until the first screen is drawn.
      audio->HoldMusicDecoding(true);
      heldAudio_ = audio.get();
      engine::Audio::Set(std::move(audio));
    } else {
      engine::Log::Warning("audio: cannot open the device (" + audioError + "); running silent");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      engine::Audio::Set(nullptr);
    }
  }

  // The developer aids' captures: canvas rectangles (origin bottom-left) read from the output.
  engine::ScreenCapture::SetHandler([this, target](float x, float y, float w, float h,
                                                   const std::filesystem::path& file, std::string& why) {
    engine::GridLayout::ApplyAll(runtime_->scenes());
    renderer_->DrawFrame(runtime_->scenes(), &particles_);
    forceDraw_ = true;  // the next frame is drawn and presented whole over this unpresented one
    const SDL_Rect vp = renderer_->viewport();
    const float sx = vp.w / 720.0f, sy = vp.h / 1280.0f;
    const SDL_Rect area{vp.x + static_cast<int>(x * sx), vp.y + static_cast<int>((1280 - y - h) * sy),
                        static_cast<int>(w * sx), static_cast<int>(h * sy)};
    return Screenshot::Save(target, &area, file, why);
  });
  runtime_->dispatchInput = [this] { pointer_.Flush(*runtime_); };
  runtime_->draw = [this] { Draw(); };
  if (hooks_.registerScenes) hooks_.registerScenes(runtime_->scenes());
  if (!runtime_->scenes().IsRegistered(hooks_.startScene)) {
    error = "no scene named '" + hooks_.startScene + "'";
    return false;
  }
  runtime_->scenes().LoadScene(hooks_.startScene);
  return LoadScript(error);
}

bool AppRun::LoadScript(std::string& error) {
  std::string text, name;
  if (options_.demo) {
    text = hooks_.demoScript;
    name = "demo";
    shotBase_ =
        options_.demoDir.empty() ? MakeTempDir("mahjong-demo-") : std::filesystem::path(options_.demoDir);
    std::error_code ec;
    std::filesystem::create_directories(shotBase_, ec);
    std::printf("demo: screenshots go to %s\n", std::filesystem::absolute(shotBase_).c_str());
    std::fflush(stdout);
  } else if (!options_.script.empty()) {
    std::ifstream in(options_.script);
    if (!in) {
      error = "cannot read the script '" + options_.script + "'";
      return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    name = options_.script;
  } else {
    return true;
  }
  app::Script script = app::ParseScript(text);
  if (!script.ok()) {
    for (auto& e : script.errors)
      std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), e.line, e.message.c_str());
    error = "the script has errors; nothing was run";
    return false;
  }
  script_ = std::make_unique<app::ScriptRunner>(
      std::move(script), name, *runtime_, pointer_,
      [this](const std::filesystem::path& file, std::string& why) { return TakeScreenshot(file, why); });
#ifdef __EMSCRIPTEN__
  script_->SetHold([] { return EM_ASM_INT({ return Module.mahjongShotHeld ? 1 : 0; }) != 0; });
#endif
  return true;
}

void AppRun::Draw() {
  engine::GridLayout::ApplyAll(runtime_->scenes());
  particles_.Advance(runtime_->scenes(), runtime_->clock().deltaTime());
  // A headless run draws only for screenshots.
  if (!window_) return;
  // Start-up frames that run back to back are drawn only when the first screen is ready or a 60th of a
  // second has passed since the last picture: the loading scene's steps go by faster than one frame on
  // the screen (on a slow machine they are still seen).
  const uint64_t now = SDL_GetPerformanceCounter();
  if (!firstScreenReady_ && !(hooks_.interactive && hooks_.interactive()) &&
      now - lastPicture_ < SDL_GetPerformanceFrequency() / 60)
    return;
  renderer_->SetViewport(window_->CanvasViewport());
  // A frame that reads as the last one drawn is skipped; an output that keeps its pixels gets only the
  // changed regions drawn again.
  const bool whole = forceDraw_ || !renderer_->KeepsFrame();
  if (!renderer_->DrawIfChanged(runtime_->scenes(), &particles_, forceDraw_ || particles_.Alive(), whole))
    return;
  forceDraw_ = false;
  drewThisFrame_ = true;
  lastPicture_ = now;
}

bool AppRun::TakeScreenshot(const std::filesystem::path& file, std::string& error) {
#ifdef __EMSCRIPTEN__
  // In the browser the page takes the picture of what the player sees: the shot is named on the log,
  // and a page that asked for it (Module.mahjongHoldShots) holds the script until it has taken it.
  if (window_) {
    EM_ASM({ Module.mahjongShotHeld = Module.mahjongHoldShots ? UTF8ToString($0) : ""; },
           file.filename().c_str());
    std::printf("shot: %s\n", file.filename().c_str());
    std::fflush(stdout);
    return true;
  }
#endif
  std::filesystem::path out = file.is_relative() && !shotBase_.empty() ? shotBase_ / file : file;
  engine::GridLayout::ApplyAll(runtime_->scenes());
  // Draw the screen as it stands now and read it back before it is presented.
  SDL_Renderer* target = window_ ? window_->renderer() : surface_->renderer;
  if (window_) renderer_->SetViewport(window_->CanvasViewport());
  renderer_->DrawFrame(runtime_->scenes(), &particles_);
  forceDraw_ = true;  // the next frame is drawn and presented whole over this unpresented one
  if (!Screenshot::Save(target, nullptr, out, error)) return false;
  std::printf("screenshot: %s\n", std::filesystem::absolute(out).c_str());
  std::fflush(stdout);
  return true;
}

bool AppRun::WantsFrame() const {
  return !window_ || script_ || runtime_->SecondsUntilDue() <= 0 || particles_.Alive() ||
         pointer_.HasQueued() || pointer_.pressed() || Now() - lastInput_ < kAfterInputSeconds ||
         runtime_->clock().frameCount() < sceneFrame_ + 3;  // a new scene starts in its first frames
}

void AppRun::NoteSceneChange() {
  const engine::Scene* scene = &runtime_->scenes().active();
  if (scene == lastScene_ && scene->name() == lastSceneName_) return;
  lastScene_ = scene;
  lastSceneName_ = scene->name();
  sceneFrame_ = runtime_->clock().frameCount();
}

double AppRun::SecondsToNextTimer() const {
  double next = engine::kNotDue;
  double now = Now();
  if (!options_.screenshot.empty() && !screenshotDone_) next = std::min(next, options_.screenshotAfter - now);
  if (options_.quitAfter) next = std::min(next, *options_.quitAfter - now);
  return std::max(0.0, next);
}

double AppRun::SecondsToWait(double sinceLastFrame) const {
  if (WantsFrame()) return 0;
  // The game's due moments count from its last frame; the program's timers from its start.
  const double wait = std::min(runtime_->SecondsUntilDue() - sinceLastFrame, SecondsToNextTimer());
  return std::max(0.0, wait);
}

void AppRun::DumpTargets() {
  app::TargetDump::ToWindow toWindow;
  if (window_) {
    toWindow = [this](engine::Vec2 c) { return window_->CanvasToWindow(c); };
  } else {
    const SDL_Rect vp = renderer_->viewport();
    toWindow = [vp](engine::Vec2 c) {
      const float s = vp.w / 720.0f;
      return engine::Vec2{vp.x + c.x * s, vp.y + (1280 - c.y) * s};
    };
  }
  std::string text = app::TargetDump::Text(runtime_->scenes(), toWindow, hooks_.describeTarget);
  if (text == dumped_) return;
  if (!app::TargetDump::Write(options_.dumpTargets, text)) {
    engine::Log::Warning("--dump-targets: cannot write " + options_.dumpTargets);
    return;
  }
  dumped_ = std::move(text);
}

bool AppRun::Start() {
  std::string error;
  if (!Setup(error)) {
    std::fprintf(stderr, "mahjong: %s\n", error.c_str());
    exitCode_ = 2;
    return false;
  }
  startTicks_ = SDL_GetTicks64();
  lastFrame_ = SDL_GetPerformanceCounter();
  lastPicture_ = lastFrame_;
  return true;
}

bool AppRun::Step() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  if (quit_) return false;
  // Events: while nothing is due, sleep until the next due moment (a routine's wait, an ad's
  // countdown, a notification) or input, whichever comes first; else take what is there.
  if (window_) {
    SDL_Event e;
    bool have = false;
#ifdef __EMSCRIPTEN__
    // The browser calls this once per animation frame and must get control back: with nothing due and
    // no event the turn ends at once. The time since the last frame counts as slept, also when an event
    // ends the idle stretch.
    if (!redraw_) {
      const double since = (SDL_GetPerformanceCounter() - lastFrame_) / frequency;
      if (SecondsToWait(since) > 0) {
        slept_ = since;
        have = SDL_PollEvent(&e) != 0;
        if (!have) return true;
      }
    }
#else
    while (!redraw_ && !quit_) {
      const uint64_t before = SDL_GetPerformanceCounter();
      const double wait = SecondsToWait((before - lastFrame_) / frequency);
      if (wait <= 0) break;
      const int ms =
          wait >= kIdleWakeMs / 1000.0 ? kIdleWakeMs : std::max(1, static_cast<int>(std::ceil(wait * 1000)));
      have = SDL_WaitEventTimeout(&e, ms) != 0;
      slept_ += (SDL_GetPerformanceCounter() - before) / frequency;
      if (have) break;
    }
#endif
    if (!have) have = SDL_PollEvent(&e) != 0;
    if (have && hooks_.beforeInput) hooks_.beforeInput();
    while (have) {
      switch (input_->Handle(e)) {
        case InputDispatcher::Result::Quit:
          quit_ = true;
          break;
        case InputDispatcher::Result::Input:
          lastInput_ = Now();
          break;
        case InputDispatcher::Result::Redraw:
          redraw_ = true;
          forceDraw_ = true;
          break;
        case InputDispatcher::Result::Ignored:
          break;
      }
      have = SDL_PollEvent(&e) != 0;
    }
    if (std::string why; WindowSystemErrors::Failed(&why)) {
      engine::Log::Warning("window: the window system reported " + why +
                           "; the window is gone, the game ends");
      quit_ = true;
    }
    if (quit_) return false;
  }

  if (script_) {
    if (hooks_.beforeInput) hooks_.beforeInput();
    auto state = script_->Advance();
    if (state == app::ScriptRunner::State::Failed) {
      std::fprintf(stderr, "mahjong: %s\n", script_->failure().c_str());
      exitCode_ = 1;
      return false;
    }
    if (state == app::ScriptRunner::State::Finished) return false;
  }

  // One frame.
  frameReport_.BeginFrame();
  drewThisFrame_ = false;
  uint64_t nowCounter = SDL_GetPerformanceCounter();
  const double elapsed = (nowCounter - lastFrame_) / frequency;
  double dt = window_ ? slept_ + std::clamp(elapsed - slept_, 0.0, kMaxFrameSeconds) : kHeadlessStep;
  lastFrame_ = nowCounter;
  slept_ = 0;
  runtime_->Frame(dt);
  ++framesRun_;
  NoteSceneChange();
  if (window_ && drewThisFrame_) window_->Present(renderer_->changed());
  // The first screen counts as taking input once a frame has drawn and presented it: input is taken from
  // the next one.
  const bool firstScreenShown = hooks_.interactive && hooks_.interactive() && (drewThisFrame_ || !window_);
  if (!firstScreenReady_)
    firstScreenReady_ = !hooks_.interactive || firstScreenShown || framesRun_ >= kUnpacedStartFrames;
  if (firstScreenReady_ && heldAudio_) {
    heldAudio_->HoldMusicDecoding(false);
    heldAudio_ = nullptr;
  }
  if (options_.startupReport && !startupReported_ && firstScreenShown) {
    startupReported_ = true;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProgramStart()).count();
    std::printf("startup: interactive after %.1f ms (%llu frames), renderer %s\n", ms,
                static_cast<unsigned long long>(framesRun_),
                window_ ? rendererReport_.c_str() : "software (headless surface)");
    std::fflush(stdout);
  }
  if (!options_.dumpTargets.empty()) DumpTargets();
  redraw_ = false;
  frameReport_.EndFrame(drewThisFrame_);

  if (!options_.screenshot.empty() && !screenshotDone_ && Now() >= options_.screenshotAfter) {
    screenshotDone_ = true;
    std::string error;
    if (!TakeScreenshot(options_.screenshot, error)) {
      std::fprintf(stderr, "mahjong: screenshot: %s\n", error.c_str());
      exitCode_ = 1;
      return false;
    }
    // A headless run with nothing else to wait for ends with its picture.
    if (!window_ && !script_ && !options_.quitAfter) return false;
  }
  if (options_.quitAfter && Now() >= *options_.quitAfter) return false;

#ifndef __EMSCRIPTEN__
  // Without vsync (software renderer) keep to about 60 frames per second once the first screen takes
  // input. The browser paces its frames.
  if (window_ && firstScreenReady_) {
    double spent = (SDL_GetPerformanceCounter() - nowCounter) / frequency;
    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  }
#endif
  return true;
}

int AppRun::Finish() {
  if (options_.frameReport) {
    std::printf("%s\n", frameReport_.Text().c_str());
    std::fflush(stdout);
  }
#ifdef __EMSCRIPTEN__
  SDL_SetEventFilter(nullptr, nullptr);  // it points at this run
#endif
  // The game's objects go before the audio device and SDL.
  engine::ScreenCapture::SetHandler(nullptr);
  engine::PlatformInfo::SetScreenSource(nullptr);  // keeps the last size; the window goes
  runtime_.reset();
  heldAudio_ = nullptr;
  engine::Audio::Set(nullptr);
  input_.reset();
  renderer_.reset();
  surface_.reset();
  window_.reset();
  return exitCode_;
}

}  // namespace

std::chrono::steady_clock::time_point ProgramStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

#ifdef __EMSCRIPTEN__
// The browser's back button, from the page (shell.html keeps a history entry of its own to catch it):
// the phone's back key, queued like a key press.
extern "C" EMSCRIPTEN_KEEPALIVE void mahjong_back_key() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  e.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&e);
}

// The browser owns the loop: it calls one step per animation frame and this never returns. The run is
// kept on the heap, and main()'s frame stays as it is (the simulated infinite loop does not unwind it),
// so what the hooks hold by reference lives on.
int RunApp(const app::AppOptions& options, const AppHooks& hooks) {
  auto* run = new AppRun(options, hooks);
  if (!run->Start()) {
    const int code = run->ExitCode();
    delete run;
    return code;
  }
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto* self = static_cast<AppRun*>(arg);
        if (self->Step()) return;
        emscripten_cancel_main_loop();
        const int code = self->Finish();
        delete self;
        engine::PhoneBridge::SetMoveTaskToBackHook(nullptr);
        engine::PhoneBridge::SetQuitHook(nullptr);
        engine::Log::Info("the game has ended (exit code " + std::to_string(code) + ")");
        // For the page (and its tests): the run is over, and how it ended.
        EM_ASM({ Module.mahjongExitCode = $0; }, code);
      },
      run, 0, 1);
  return 0;  // not reached
}
#else
int RunApp(const app::AppOptions& options, const AppHooks& hooks) {
  int code = 0;
  {
    AppRun run(options, hooks);
    if (run.Start()) {
      while (run.Step()) {
      }
      code = run.Finish();
    } else {
      code = run.ExitCode();
    }
  }
  WindowSystemErrors::Uninstall();                      // SDL and its display are gone
  engine::PhoneBridge::SetMoveTaskToBackHook(nullptr);  // the window it minimised is gone
  engine::PhoneBridge::SetQuitHook(nullptr);
  return code;
}
#endif

}  // namespace frontend

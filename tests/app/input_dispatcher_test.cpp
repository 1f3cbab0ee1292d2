// SDL events into game input: mouse and touch taps, the back keys, pause and resume.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/frontend/InputDispatcher.h"
#include "engine/scene/Node.h"
#include "tests/app/ScriptScene.h"

namespace apptest {
namespace {

// It keeps every pause call in order, so a repeated or a missing one shows up in the list.
class PauseProbe : public engine::Component {
  ENGINE_COMPONENT(PauseProbe, "PauseProbe")
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

// The tests build SDL events by hand and pass them to Handle(). What the game made of them is read
// from the probes of the scene, mostly after RunFrames() has let a frame take up the input.
class Input : public ::testing::Test {
 protected:
  // Window coordinates: one point per canvas unit, y down.
  Input()
      : input(
            s.host.runtime(), s.pointer,
            [](float x, float y) {
              // Canvas y grows upwards, so a window y of 100 becomes 1180.
              return engine::Vec2{x, 1280 - y};
            },
            [](float x, float y) {
              // Touch positions are fractions of the window: (0.5, 0.25) becomes (360, 960).
              return engine::Vec2{x * 720, 1280 - y * 1280};
            }) {}

  // It takes a canvas point and turns it back into window coordinates, the reverse of the first
  // function given to the dispatcher. Motion and button data share memory in SDL_Event, so only
  // the part that belongs to the type is filled. The casts drop fractions, which shifts a point by
  // less than one unit.
  SDL_Event Mouse(Uint32 type, engine::Vec2 canvas, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(canvas.x);
      e.motion.y = static_cast<int>(1280 - canvas.y);
      e.motion.which = which;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(canvas.x);
      e.button.y = static_cast<int>(1280 - canvas.y);
      e.button.which = which;
    }
    return e;
  }
  SDL_Event Finger(Uint32 type, engine::Vec2 canvas) {
    SDL_Event e{};
    e.type = type;
    // Down and up events carry the same id, so they count as one finger's tap.
    e.tfinger.fingerId = 77;
    e.tfinger.x = canvas.x / 720;
    e.tfinger.y = (1280 - canvas.y) / 1280;
    return e;
  }
  SDL_Event Key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
  }
  SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  // Members are built in the order of declaration, and `input` is given parts of `s`, so `s` has
  // to stay first.
  ScriptScene s;
  frontend::InputDispatcher input;
};

TEST_F(Input, MouseAndTouchTapsClick) {
  engine::Vec2 c = s.CenterOf("Btn");
  EXPECT_EQ(input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, c)), frontend::InputDispatcher::Result::Input);
  // A hand rarely holds still: a move of 3 units between press and release must still count as a
  // click.
  input.Handle(Mouse(SDL_MOUSEMOTION, {c.x + 3, c.y}));
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, c));
  s.host.RunFrames(1);
  input.Handle(Finger(SDL_FINGERDOWN, c));
  input.Handle(Finger(SDL_FINGERUP, c));
  s.host.RunFrames(1);
  // One entry for each tap: the mouse and the finger reach the same button in the same way.
  EXPECT_EQ(s.probe->events, (std::vector<std::string>{"OnA", "OnA"}));
}

TEST_F(Input, MouseEventsMadeFromTouchesAndOtherButtonsAreIgnored) {
  engine::Vec2 c = s.CenterOf("Btn");
  // SDL also makes mouse events out of touches and marks them with this id. If they were handled
  // next to the finger events, one tap would click twice.
  EXPECT_EQ(input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, c, SDL_TOUCH_MOUSEID)),
            frontend::InputDispatcher::Result::Ignored);
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, c);
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_EQ(input.Handle(right), frontend::InputDispatcher::Result::Ignored);
  // Neither press above was accepted, so this release has no press to end.
  EXPECT_EQ(input.Handle(Mouse(SDL_MOUSEBUTTONUP, c)), frontend::InputDispatcher::Result::Ignored);
  s.host.RunFrames(1);
  EXPECT_TRUE(s.probe->events.empty());
}

TEST_F(Input, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    input.Handle(Key(code));
    s.host.RunFrames(1);
  }
  input.Handle(Key(SDL_SCANCODE_ESCAPE, true));  // auto-repeat is not a new press
  input.Handle(Key(SDL_SCANCODE_A));
  s.host.RunFrames(1);
  // Of the four key events only the two first presses count.
  EXPECT_EQ(s.probe->backKeys, 2);
}

TEST_F(Input, TypedTextAndBackspacesReachTheFramesInputAndAreClearedAfterIt) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "ab");
  EXPECT_EQ(input.Handle(text), frontend::InputDispatcher::Result::Input);
  // These two bytes are one accented letter in UTF-8. The event adds to the text of the frame and
  // doesn't replace the "ab" before it.
  std::snprintf(text.text.text, sizeof text.text.text, "\xC3\xA9");
  input.Handle(text);
  input.Handle(Key(SDL_SCANCODE_BACKSPACE));
  // Unlike the back key, a repeated backspace counts.
  input.Handle(Key(SDL_SCANCODE_BACKSPACE, true));  // held down, it keeps erasing
  // This is a reference to the live input, so the checks after the frame see the cleared values.
  const engine::Input& frame = s.host.runtime().input();
  EXPECT_EQ(frame.typedText, "ab\xC3\xA9");
  // Erasing is counted apart and doesn't shorten `typedText`, which still holds all three
  // characters.
  EXPECT_EQ(frame.erasedChars, 2);
  s.host.RunFrames(1);
  EXPECT_EQ(frame.typedText, "");
  EXPECT_EQ(frame.erasedChars, 0);
}

TEST_F(Input, MinimiseAndBackgroundPauseAndComingBackResumes) {
  auto* probe = s.root->AddComponent<PauseProbe>();
  input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already paused: no second call
  input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  input.Handle(bg);
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  input.Handle(bg);
  input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // not paused: nothing
  // Six events give four calls: the second minimise and the last restore change nothing, and both
  // ways of leaving, by window and by app, pause and resume alike.
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(input.paused());
}

// A browser tab put out of sight is the phone's app going to the background; in sight again, it resumes.
TEST_F(Input, HiddenPausesAndShownAgainResumes) {
  auto* probe = s.root->AddComponent<PauseProbe>();
  input.Handle(WindowEvent(SDL_WINDOWEVENT_SHOWN));  // shown when first opened: nothing to resume
  EXPECT_EQ(input.Handle(WindowEvent(SDL_WINDOWEVENT_HIDDEN)), frontend::InputDispatcher::Result::Redraw);
  EXPECT_TRUE(input.paused());
  input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // a minimised window is also hidden: one pause
  input.Handle(WindowEvent(SDL_WINDOWEVENT_SHOWN));
  input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(input.paused());
}

TEST_F(Input, QuitAndRedrawEventsAreReported) {
  SDL_Event q{};
  q.type = SDL_QUIT;
  EXPECT_EQ(input.Handle(q), frontend::InputDispatcher::Result::Quit);
  // A new window size asks for a redraw and isn't reported as input to the game.
  EXPECT_EQ(input.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)),
            frontend::InputDispatcher::Result::Redraw);
}

}  // namespace
}  // namespace apptest

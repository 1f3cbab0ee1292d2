// A test script for the running game: one step a line (wait, frames, click, tap, drag, back, shot,
// expect-visible, expect-hidden, expect-text, call, say, close-ad, quit), `#` comments and blank lines
// skipped. Parsing keeps every step it could read and reports each line it could not. Plain data, any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class StepKind {
  Wait,
  Frames,
  Click,
  Tap,
  Drag,
  Back,
  Shot,
  ExpectVisible,
  ExpectHidden,
  ExpectText,
  Call,     // a named action the program registered (ScriptActions), with the rest of the line as argument
  Say,      // prints its text as a line on standard output (progress of a long run)
  CloseAd,  // closes the full-screen test ad on screen, as its close button would (fails when none is up)
  Quit
};

const char* StepKindName(StepKind kind);

struct ScriptStep {
  StepKind kind = StepKind::Wait;
  int line = 0;        // 1-based line in the script text
  std::string path;    // node path (click, drag, expect-*) or file (shot)
  std::string text;    // expect-text, say; the argument of call
  double seconds = 0;  // wait
  int frames = 0;      // frames
  float x = 0, y = 0;  // tap position, or drag distance, in canvas units
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptStep> steps;
  std::vector<ScriptError> errors;
  bool ok() const { return errors.empty(); }
};

// Words are separated by blanks; a word in double quotes may hold blanks and the escapes \" \\ \n.
// The TEXT of expect-text and say is the rest of the line (or one quoted word).
Script ParseScript(std::string_view text);

}  // namespace app

// The script language: parsing every step kind and bad lines, and running each step against a screen.
#include <gtest/gtest.h>

#include "app/core/Script.h"
#include "app/core/ScriptRunner.h"
#include "engine/scene/Node.h"
#include "tests/app/ScriptScene.h"

namespace apptest {
namespace {

using app::StepKind;

TEST(ScriptParse, ReadsEveryStepKind) {
  app::Script s = app::ParseScript(
      "# a comment\n"
      "\n"
      "wait 0.5\n"
      "frames 3\n"
      "click Canvas/Screen/Btn\n"
      "tap 120.5 -4\n"
      "drag Canvas/Screen/Scroll 0 -200\n"
      "back\n"
      "shot out/one.png\n"
      "expect-visible Canvas/Screen/Btn\n"
      "expect-hidden Canvas/Screen/Hidden\n"
      "expect-text Canvas/Screen/Score Score 10\n"
      "   quit   \r\n");
  // The message is streamed only when the assertion fails, so errors[0] is not touched on an empty
  // list.
  ASSERT_TRUE(s.ok()) << s.errors[0].message;
  ASSERT_EQ(s.steps.size(), 11u);
  const StepKind kinds[] = {StepKind::Wait,       StepKind::Frames,        StepKind::Click,
                            StepKind::Tap,        StepKind::Drag,          StepKind::Back,
                            StepKind::Shot,       StepKind::ExpectVisible, StepKind::ExpectHidden,
                            StepKind::ExpectText, StepKind::Quit};
  for (size_t i = 0; i < s.steps.size(); ++i) EXPECT_EQ(s.steps[i].kind, kinds[i]) << i;
  EXPECT_EQ(s.steps[0].line, 3);
  EXPECT_DOUBLE_EQ(s.steps[0].seconds, 0.5);
  EXPECT_EQ(s.steps[1].frames, 3);
  EXPECT_EQ(s.steps[2].path, "Canvas/Screen/Btn");
  EXPECT_FLOAT_EQ(s.steps[3].x, 120.5f);
  EXPECT_FLOAT_EQ(s.steps[3].y, -4);
  EXPECT_EQ(s.steps[4].path, "Canvas/Screen/Scroll");
  EXPECT_FLOAT_EQ(s.steps[4].y, -200);
  EXPECT_EQ(s.steps[6].path, "out/one.png");
  EXPECT_EQ(s.steps[9].text, "Score 10") << "the rest of the line";
  EXPECT_EQ(s.steps[10].line, 13);
}

// Two layers of escaping meet here. After the compiler has read the literal, the script still
// holds a backslash and an n, and a backslash before each inner quote; the parser must turn those
// into a real newline and plain quotes.
TEST(ScriptParse, QuotedWordsKeepBlanksAndEscapes) {
  app::Script s = app::ParseScript(
      "click \"Canvas/My Panel/Btn\"\n"
      "expect-text Canvas/T \"two\\nlines \\\"quoted\\\"\"\n");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.steps[0].path, "Canvas/My Panel/Btn");
  EXPECT_EQ(s.steps[1].text, "two\nlines \"quoted\"");
}

TEST(ScriptParse, BadLinesAreReportedWithTheirLineAndTheRestIsKept) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"jump 3", "unknown step 'jump'"},       {"wait", "wait takes SECONDS"},
      {"wait -1", "wait needs seconds >= 0"},  {"wait soon", "wait needs seconds >= 0"},
      {"frames 2.5", "frames needs a count"},  {"click", "click takes NODE/PATH"},
      {"click A B", "click takes NODE/PATH"},  {"tap 1", "tap takes X Y"},
      {"tap x 2", "tap needs two numbers"},    {"drag A 1", "drag takes NODE/PATH DX DY"},
      {"back now", "back takes no arguments"}, {"expect-text A", "expect-text takes NODE/PATH TEXT"},
      {"click \"open", "unterminated quote"},  {"shot", "shot takes FILE.png"},
  };
  for (const Case& c : cases) {
    app::Script s = app::ParseScript(std::string("wait 1\n") + c.line + "\nquit\n");
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_EQ(s.errors[0].line, 2) << c.line;
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos)
        << c.line << " -> " << s.errors[0].message;
    EXPECT_EQ(s.steps.size(), 2u) << "the good lines are kept: " << c.line;
  }
}

// Runs whole scripts against one ScriptScene. A test may call Run several times: each call makes a
// new runner, but the scene, the recorded events and the shots carry over, so a test that compares
// events per run has to clear them itself.
class Runner : public ::testing::Test {
 protected:
  // Runs the script to its end (or a failure), a frame between steps that wait.
  app::ScriptRunner::State Run(const std::string& text, int maxFrames = 2000) {
    app::Script script = app::ParseScript(text);
    EXPECT_TRUE(script.ok()) << script.errors[0].message;
    runner = std::make_unique<app::ScriptRunner>(std::move(script), "test.txt", s.host.runtime(), s.pointer,
                                                 [this](const std::filesystem::path& f, std::string& why) {
                                                   // The path is noted before the extension is checked,
                                                   // so a refused shot is listed too.
                                                   shots.push_back(f.string());
                                                   if (f.extension() != ".png") {
                                                     why = "not a png";
                                                     return false;
                                                   }
                                                   return true;
                                                 });
    // Taken anew for each run, so FramesRun counts the latest script alone.
    startFrame = s.host.runtime().clock().frameCount();
    // Advance comes before the frame and the loop leaves as soon as it stops running, so a script
    // that needs no waiting costs no frames. The bound keeps a stuck script from hanging the
    // tests: Run then returns Running, which matches neither Finished nor Failed.
    for (int i = 0; i < maxFrames; ++i) {
      if (runner->Advance() != app::ScriptRunner::State::Running) break;
      s.host.RunFrames(1);
    }
    return runner->state();
  }
  uint64_t FramesRun() { return s.host.runtime().clock().frameCount() - startFrame; }

  ScriptScene s;
  // Declared after the scene and so destroyed before it, since it was built from that scene's
  // runtime and pointer.
  std::unique_ptr<app::ScriptRunner> runner;
  std::vector<std::string> shots;
  uint64_t startFrame = 0;
};

// Half a second is 0.5 * 60 = 30 frames. Zero waits must finish without letting a single frame
// pass.
TEST_F(Runner, WaitAndFramesLetTheGameRun) {
  EXPECT_EQ(Run("frames 5\n"), app::ScriptRunner::State::Finished);
  EXPECT_EQ(FramesRun(), 5u);
  EXPECT_EQ(Run("wait 0.5\n"), app::ScriptRunner::State::Finished);
  EXPECT_EQ(FramesRun(), 30u) << "half a second at 60 frames per second";
  EXPECT_EQ(Run("wait 0\nframes 0\n"), app::ScriptRunner::State::Finished);
  EXPECT_EQ(FramesRun(), 0u);
}

// The events must come in script order with no waits written between the clicks. The second press
// of the toggle undoes the first, so it ends off.
TEST_F(Runner, ClickPressesTheButtonBeforeTheNextStep) {
  EXPECT_EQ(Run("click Canvas/Screen/Btn\nclick Canvas/Screen/Toggle\nclick Canvas/Screen/Toggle\n"),
            app::ScriptRunner::State::Finished);
  EXPECT_EQ(s.probe->events, (std::vector<std::string>{"OnA", "OnToggle", "OnToggle"}));
  EXPECT_FALSE(s.root->Find("Toggle")->toggle->isOn);
}

TEST_F(Runner, ClickFailsClearlyOnNodesThatCannotBePressed) {
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {
      {"Canvas/Screen/Hidden", "is not shown"},
      {"Canvas/Screen/Nope", "no node at 'Canvas/Screen/Nope'"},
      {"Canvas/Screen/Covered", "is covered at its centre by 'Canvas/Screen/Cover'"},
      {"Canvas/Screen/Disabled", "is not interactable"},
      {"Canvas/Screen/Score", "has no button or toggle"},
      {"Canvas/Screen/Faded", "is not shown"},
  };
  for (const Case& c : cases) {
    // The scene is shared by all the cases, so the OnA of the case before would otherwise still be
    // listed.
    s.probe->events.clear();
    EXPECT_EQ(
        Run(std::string("# first\nclick Canvas/Screen/Btn\nclick ") + c.path + "\nclick Canvas/Screen/Btn\n"),
        app::ScriptRunner::State::Failed)
        << c.path;
    EXPECT_EQ(runner->failedLine(), 3) << c.path;
    EXPECT_NE(runner->failure().find(c.reason), std::string::npos) << runner->failure();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with file, line and step.
    EXPECT_EQ(runner->failure().rfind("test.txt:3: click ", 0), 0u) << runner->failure();
    EXPECT_EQ(s.probe->events, std::vector<std::string>{"OnA"}) << "nothing runs after the failed step";
  }
}

// Unlike click, tap names no node and so has nothing to refuse: the covered button and the point 5
// 5 press nothing that is recorded, yet the script still finishes.
TEST_F(Runner, TapHitsWhateverIsAtThePoint) {
  engine::Vec2 c = s.CenterOf("Btn"), covered = s.CenterOf("Covered");
  std::string script = "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n" + "tap " +
                       std::to_string(covered.x) + " " + std::to_string(covered.y) + "\ntap 5 5\n";
  EXPECT_EQ(Run(script), app::ScriptRunner::State::Finished);
  EXPECT_EQ(s.probe->events, std::vector<std::string>{"OnA"}) << "the cover takes the second tap";
}

// The drag starts at the centre of the named node and ends at that point plus the offset, here 200
// lower in y. It is spread over frames so that the scene sees a begin, moves and an end.
TEST_F(Runner, DragMovesTheScrollViewOverSeveralFrames) {
  EXPECT_EQ(Run("drag Canvas/Screen/Scroll/Item 0 -200\n"), app::ScriptRunner::State::Finished);
  ASSERT_GE(s.drags.calls.size(), 3u);
  EXPECT_EQ(s.drags.calls.front(), "begin");
  EXPECT_EQ(s.drags.calls.back(), "end");
  EXPECT_GE(FramesRun(), 9u) << "one pointer event per frame";
  // The centre is read after the drag, so the comparison relies on the item still being where it
  // was grabbed.
  engine::Vec2 c = s.CenterOf("Scroll/Item");
  EXPECT_EQ(s.drags.positions.back(), (engine::Vec2{c.x, c.y - 200}));
  EXPECT_TRUE(s.probe->events.empty()) << "a drag does not click the item it started on";

  // A drag needs its start point uncovered, just as a click does.
  EXPECT_EQ(Run("drag Canvas/Screen/Covered 10 10\n"), app::ScriptRunner::State::Failed);
  EXPECT_NE(runner->failure().find("covered"), std::string::npos);
}

// Two back steps must be seen exactly twice; the three frames between them would show a key that
// stayed set.
TEST_F(Runner, BackSetsTheBackKeyForOneFrame) {
  EXPECT_EQ(Run("back\nframes 3\nback\n"), app::ScriptRunner::State::Finished);
  EXPECT_EQ(s.probe->backKeys, 2);
}

// The runner passes the path on unchanged and leaves the judgement to the callback. When that
// returns false, the text it put in why ends the message, after file, line and step.
TEST_F(Runner, ShotHandsThePathToTheFrontEndAndFailsWithItsReason) {
  EXPECT_EQ(Run("shot a.png\nshot b/c.png\n"), app::ScriptRunner::State::Finished);
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b/c.png"}));
  EXPECT_EQ(Run("shot d.jpg\nquit\n"), app::ScriptRunner::State::Failed);
  EXPECT_EQ(runner->failure(), "test.txt:1: shot d.jpg: not a png");
}

// A missing node counts as hidden but fails expect-visible. Text is read from the named node
// itself: Btn has none although its child Label shows A.
TEST_F(Runner, ExpectationsPassAndFailOnWhatIsShown) {
  struct Case {
    const char* step;
    bool passes;
    const char* reason;
  } cases[] = {
      {"expect-visible Canvas/Screen/Btn", true, ""},
      {"expect-visible Canvas/Screen/Hidden", false, "is not shown"},
      {"expect-visible Canvas/Screen/Faded", false, "is not shown"},
      {"expect-visible Canvas/Screen/Nope", false, "no node"},
      {"expect-hidden Canvas/Screen/Hidden", true, ""},
      {"expect-hidden Canvas/Screen/Faded", true, ""},
      {"expect-hidden Canvas/Screen/Nope", true, ""},
      {"expect-hidden Canvas/Screen/Btn", false, "is shown"},
      {"expect-text Canvas/Screen/Score Score 10", true, ""},
      {"expect-text Canvas/Screen/Score Score 11", false, "text is \"Score 10\", expected \"Score 11\""},
      {"expect-text Canvas/Screen/Btn A", false, "has no text"},
      {"expect-text Canvas/Screen/Btn/Label A", true, ""},
  };
  for (const Case& c : cases) {
    auto state = Run(std::string(c.step) + "\n");
    EXPECT_EQ(state, c.passes ? app::ScriptRunner::State::Finished : app::ScriptRunner::State::Failed)
        << c.step;
    // The reason is compared for failing steps only; passing rows leave it empty.
    if (!c.passes) {
      EXPECT_NE(runner->failure().find(c.reason), std::string::npos) << runner->failure();
    }
  }
}

// Unquoted text runs to the end of the line with its colon and slash, while quotes keep the double
// blank. The output is compared whole, so any other print to stdout during the run would break the
// test.
TEST_F(Runner, SayPrintsItsTextAsALineWhenItsTurnComes) {
  testing::internal::CaptureStdout();
  auto state = Run("say demo: 1/2 home\nframes 2\nsay \"two  blanks\"\n");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(state, app::ScriptRunner::State::Finished);
  EXPECT_EQ(out, "demo: 1/2 home\ntwo  blanks\n");
  app::Script bad = app::ParseScript("say\n");
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_EQ(bad.errors[0].message, "say takes TEXT");
}

// Quit and running off the end both give Finished; quitRequested is what tells them apart. The
// second run has a new runner, so the first request does not carry over.
TEST_F(Runner, QuitEndsTheScriptAndAsksToQuit) {
  EXPECT_EQ(Run("quit\nclick Canvas/Screen/Btn\n"), app::ScriptRunner::State::Finished);
  EXPECT_TRUE(runner->quitRequested());
  EXPECT_TRUE(s.probe->events.empty());
  EXPECT_EQ(Run("frames 1\n"), app::ScriptRunner::State::Finished);
  EXPECT_FALSE(runner->quitRequested()) << "running off the end is not a quit request";
}

}  // namespace
}  // namespace apptest

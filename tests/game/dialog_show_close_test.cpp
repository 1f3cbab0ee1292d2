// Show and close of ordinary dialogs: callbacks and hooks in their frames, the one-by-one tween walks
// and their waits, empty entries, one-shot callbacks and overlapping runs.
#include "tests/game/DialogTestSupport.h"

using namespace dialog_test;

namespace {
using Names = std::vector<std::string>;
// Duration first, then delay: kA takes 0.3 + 0.1 = 0.4 s and kB 0.2 s. The last entry is
// deliberately the shorter one, so waiting for the last (0.2) and waiting for the longest (0.4)
// give different times.
const TweenEntry kA{0.3f, 0.1f};
const TweenEntry kB{0.2f, 0.0f};
}  // namespace

// Without animation the callbacks run inside Show itself, while the hooks are left to the next
// frame. Code that relies on BeforeShow having run cannot sit directly after Show.
TEST_F(DialogFixture, ShowWithoutAnimationRunsBothCallbacksAtOnceAndBothHooksNextFrame) {
  RecDialog* d = Make("Home", {kA, kB});
  d->ArmCallbacks();
  d->Show(false);
  EXPECT_TRUE(d->IsShow());
  EXPECT_TRUE(d->GetDialogActiveSelf());
  EXPECT_EQ(Top(), d);
  EXPECT_EQ(journal.Names(), (Names{"Home.beforeShowCallback", "Home.afterShowCallback"}));
  EXPECT_FALSE(d->anims[0]->enabled());  // no tween starts without animation
  const uint64_t f = Frame();
  host.RunFrames(1);
  EXPECT_EQ(journal.Names(), (Names{"Home.beforeShowCallback", "Home.afterShowCallback", "Home.BeforeShow",
                                    "Home.AfterShow"}));
  EXPECT_EQ(journal.Find("Home.BeforeShow")->frame, f + 1);
  EXPECT_EQ(journal.Find("Home.AfterShow")->frame, f + 1);
  // Further frames must add nothing to the four events.
  host.RunFrames(3);
  EXPECT_EQ(journal.events.size(), 4u);
}

TEST_F(DialogFixture, CallbacksAreOneShot) {
  RecDialog* d = Make("Tip");
  d->ArmCallbacks();
  d->Show(false);
  host.RunFrames(2);
  d->Close(false);
  d->Show(false);
  host.RunFrames(2);
  d->Close(false);
  // Two full rounds of show and close have run, yet each callback counts once because its call
  // used it up. The hooks belong to the class and run in both rounds.
  for (const char* cb : {"Tip.beforeShowCallback", "Tip.afterShowCallback", "Tip.beforeCloseCallback",
                         "Tip.afterCloseCallback"})
    EXPECT_EQ(journal.Count(cb), 1) << cb;
  EXPECT_EQ(journal.Count("Tip.BeforeShow"), 2);
  EXPECT_EQ(journal.Count("Tip.AfterClose"), 2);
  EXPECT_FALSE(d->beforeShowCallback);
  EXPECT_FALSE(d->afterCloseCallback);

  // A callback that arms a new one during its call keeps the new one for the next show.
  int calls = 0;
  // The first show adds 1 and arms the inner callback, the second adds 10, and the third finds
  // nothing armed: 11. The field therefore has to be emptied before the call; emptying it
  // afterwards would drop the new callback and leave calls at 1.
  d->beforeShowCallback = [&] {
    ++calls;
    d->beforeShowCallback = [&] { calls += 10; };
  };
  d->Show(false);
  d->Show(false);
  d->Show(false);
  EXPECT_EQ(calls, 11);
}

// The walk starts one tween per frame, beginning within Show: A in frame f, B in f + 1. Only then
// does the timed wait start, and it takes its length from the last entry alone.
TEST_F(DialogFixture, ShowAnimationStartsTweensOnePerFrameAndWaitsOnlyForTheLast) {
  RecDialog* d = Make("Home", {kA, kB});
  d->ArmCallbacks();
  engine::Tween* a = d->anims[0].get();
  engine::Tween* b = d->anims[1].get();
  const uint64_t f = Frame();
  d->Show(true);
  EXPECT_EQ(journal.Names(), Names{"Home.beforeShowCallback"});
  EXPECT_TRUE(a->enabled());
  EXPECT_TRUE(a->forward());
  EXPECT_FALSE(b->enabled());

  host.RunFrames(1);  // f + 1: the hook, and B starts
  EXPECT_EQ(journal.Find("Home.BeforeShow")->frame, f + 1);
  EXPECT_TRUE(b->enabled());
  host.RunFrames(1);  // f + 2: B's wait begins
  const double waitStart = Now();
  EXPECT_EQ(journal.Find("Home.afterShowCallback"), nullptr);

  ASSERT_TRUE(RunUntilEvent("Home.afterShowCallback"));
  const double waited = journal.Find("Home.afterShowCallback")->time - waitStart;
  EXPECT_GE(waited, 0.2 - 1e-6);           // B's duration plus delay...
  EXPECT_LT(waited, 0.2 + kFrame + 1e-6);  // ...and not A's longer 0.4
  // The hook follows the callback by one frame, so it must still be missing here.
  EXPECT_EQ(journal.Find("Home.AfterShow"), nullptr);
  host.RunFrames(1);
  EXPECT_EQ(journal.Find("Home.AfterShow")->frame, journal.Find("Home.afterShowCallback")->frame + 1);
  EXPECT_FLOAT_EQ(d->duration, 0);
}

TEST_F(DialogFixture, CloseAnimationReversesFromTheLastAndWaitsForTheLongest) {
  RecDialog* d = Make("Home", {kA, kB});
  d->Show(false);
  host.RunFrames(2);
  // Armed after the show, so that the close callbacks are fresh, and the journal is emptied so
  // that it holds the close's events only.
  d->ArmCallbacks();
  journal.events.clear();
  engine::Tween* a = d->anims[0].get();
  engine::Tween* b = d->anims[1].get();

  const uint64_t f = Frame();
  d->Close(true);
  EXPECT_EQ(journal.Names(), (Names{"Home.beforeCloseCallback", "Home.BeforeClose"}));
  EXPECT_TRUE(b->enabled());
  EXPECT_FALSE(b->forward());
  EXPECT_FALSE(a->enabled());
  // duration keeps the longest time met so far on the walk: 0.2 after B, then max(0.2, 0.3 + 0.1)
  // = 0.4 once A has started.
  EXPECT_FLOAT_EQ(d->duration, 0.2f);

  host.RunFrames(1);  // f + 1: A starts in reverse
  EXPECT_TRUE(a->enabled());
  EXPECT_FALSE(a->forward());
  EXPECT_FLOAT_EQ(d->duration, 0.4f);
  host.RunFrames(1);  // f + 2: the wait of the longest begins
  const double waitStart = Now();
  // The dialog stays shown throughout its closing tweens; only the end of the wait hides it.
  EXPECT_TRUE(d->IsShow());
  EXPECT_TRUE(d->IsClosing());

  ASSERT_TRUE(RunUntilEvent("Home.AfterClose"));
  const double waited = journal.Find("Home.AfterClose")->time - waitStart;
  EXPECT_GE(waited, 0.4 - 1e-6);
  EXPECT_LT(waited, 0.4 + kFrame + 1e-6);
  EXPECT_GT(Frame(), f + 2);
  EXPECT_FALSE(d->IsShow());
  EXPECT_FALSE(d->IsClosing());
  EXPECT_EQ(journal.Names(), (Names{"Home.beforeCloseCallback", "Home.BeforeClose", "Home.afterCloseCallback",
                                    "Home.AfterClose"}));
  EXPECT_FLOAT_EQ(d->duration, 0);
}

// Where the walks end when entries are empty: the frame (after the call) of the after-show callback and
// of the close, or a wait in seconds after the frame that follows the last tween's start.
struct EmptyEntryCase {
  const char* name;
  AnimEntries anims;
  int showFrames;   // frames after Show until the after-show callback; -1: after a timed wait
  int closeFrames;  // frames after Close until the close completes; -1: after a timed wait
};

class EmptyEntries : public DialogFixture, public ::testing::WithParamInterface<EmptyEntryCase> {};

TEST_P(EmptyEntries, WalksSkipEmptyEntries) {
  const EmptyEntryCase& c = GetParam();
  RecDialog* d = Make("Tip", c.anims);
  d->ArmCallbacks();
  const uint64_t f = Frame();
  d->Show(true);
  ASSERT_TRUE(RunUntilEvent("Tip.AfterShow"));
  const Event* shown = journal.Find("Tip.afterShowCallback");
  // A non-negative count demands that exact frame. With -1 the callback only has to come later
  // than f + 2, which rules out a walk that ended without its timed wait.
  if (c.showFrames >= 0)
    EXPECT_EQ(shown->frame, f + c.showFrames);
  else
    EXPECT_GT(shown->frame, f + 2);

  const uint64_t g = Frame();
  d->Close(true);
  ASSERT_TRUE(RunUntilEvent("Tip.AfterClose"));
  const Event* closed = journal.Find("Tip.AfterClose");
  if (c.closeFrames >= 0)
    EXPECT_EQ(closed->frame, g + c.closeFrames);
  else
    EXPECT_GT(closed->frame, g + 2);
  EXPECT_FALSE(d->IsShow());
}

// A walk that ends on an empty entry skips the timed wait. With {kA, empty} the show starts A,
// passes one frame and is done at f + 1, while the close runs backwards, ends on A and waits.
// {empty, kB} is the mirror image. With nothing to start, both finish inside the call. The names
// become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Dialog, EmptyEntries,
                         ::testing::Values(EmptyEntryCase{"OnlyEmpty", {std::nullopt, std::nullopt}, 0, 0},
                                           EmptyEntryCase{"LastEmpty", {kA, std::nullopt}, 1, -1},
                                           EmptyEntryCase{"FirstEmpty", {std::nullopt, kB}, -1, 1},
                                           EmptyEntryCase{"NoEntries", {}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogFixture, CloseOfAHiddenDialogDoesNothing) {
  RecDialog* d = Make("Tip", {kA});
  d->ArmCallbacks();
  d->Close(true);
  d->Close(false);
  host.RunFrames(30);
  EXPECT_TRUE(journal.events.empty());
  // The ignored close must not use up the callback either; it is still armed for a real one.
  EXPECT_TRUE(d->beforeCloseCallback);
}

TEST_F(DialogFixture, ASecondCloseDuringTheCloseAnimationIsIgnored) {
  RecDialog* parent = Make("Home");
  RecDialog* d = Make("Level", {kA, kB});
  d->Show(false);
  // Set after Show, so that this close has a parent to bring back.
  d->parentDialog = parent;
  host.RunFrames(2);
  journal.events.clear();
  d->Close(true);
  host.RunFrames(3);
  // Three frames in, the close is still in its timed wait. Both Close and DoClose have to notice
  // the run in progress; a second run would repeat the hooks and show the parent again.
  d->Close(true);
  d->DoClose();
  ASSERT_TRUE(RunUntilEvent("Level.AfterClose"));
  host.RunFrames(40);
  EXPECT_EQ(journal.Count("Level.BeforeClose"), 1);
  EXPECT_EQ(journal.Count("Level.AfterClose"), 1);
  EXPECT_EQ(journal.Count("Home.BeforeShow"), 1);  // the parent is shown once
  EXPECT_TRUE(parent->IsShow());
}

TEST_F(DialogFixture, ShowDuringTheCloseAnimationCancelsTheClose) {
  RecDialog* d = Make("Home", {kA, kB});
  d->Show(false);
  host.RunFrames(2);
  d->Close(true);
  // Far enough for the close to be in its timed wait, so Show has to stop a run that would
  // otherwise hide the dialog later.
  host.RunFrames(3);
  d->Show(true);
  host.RunFrames(60);
  EXPECT_TRUE(d->IsShow());
  EXPECT_EQ(journal.Count("Home.AfterClose"), 0);
  EXPECT_EQ(journal.Count("Home.AfterShow"), 2);
  // And it can be closed again afterwards.
  d->Close(false);
  EXPECT_FALSE(d->IsShow());
}

TEST_F(DialogFixture, ShowTwiceInOneFrameRunsTheHooksOnce) {
  RecDialog* d = Make("Game", {kB});
  // The second call comes before the hooks of the first were due, so the two shows have to share
  // one BeforeShow and one AfterShow.
  d->Show(true);
  d->Show(true);
  host.RunFrames(40);
  EXPECT_EQ(journal.Count("Game.BeforeShow"), 1);
  EXPECT_EQ(journal.Count("Game.AfterShow"), 1);
  // A later show on a shown dialog runs the whole sequence again.
  d->Show(false);
  host.RunFrames(2);
  EXPECT_EQ(journal.Count("Game.BeforeShow"), 2);
  EXPECT_EQ(journal.Count("Game.AfterShow"), 2);
}

TEST_F(DialogFixture, PlayAnimationHelpersWaitTheTweenDurationWithoutPlayingIt) {
  RecDialog* d = Make("Tip", {kA});
  d->Show(false);
  host.RunFrames(1);
  engine::Tween* a = d->anims[0].get();
  const double start = Now();
  // A callback that never runs leaves -1, which fails the lower bound below.
  double shown = -1, hidden = -1, played = -1;
  d->PlayShowAnimation(a, [&] { shown = Now(); });
  d->PlayHideAnimation(a, [&] { hidden = Now(); });
  d->PalyAnimation(a, [&] { played = Now(); });
  // A null callback is accepted: the wait simply ends with nothing to call.
  d->PalyAnimation(a, nullptr);
  EXPECT_FALSE(a->enabled());
  host.RunSeconds(0.5);
  for (double t : {shown, hidden, played}) {
    EXPECT_GE(t - start, 0.3 - 1e-6);  // the duration alone, without the delay
    EXPECT_LT(t - start, 0.3 + kFrame + 1e-6);
  }
}

// A close that comes while the dialog is still opening: the show's steps that were still due run first,
// once and in their order, and then the close's own; nothing of the show runs again afterwards.
enum class CloseMoment { SameFrame, DuringTheTweens, BeforeTheAfterShowHook };
// Float and Animated make the same Close(true) call but on different classes; Jump leaves through
// JumpTo and so skips the close callbacks.
enum class CloseKind { Animated, AtOnce, Float, Jump };

struct CloseDuringShowCase {
  const char* name;
  CloseMoment moment;
  CloseKind kind;
};

class CloseDuringShow : public DialogFixture, public ::testing::WithParamInterface<CloseDuringShowCase> {};

// Opens a dialog over Base, closes it at the chosen moment and compares the complete order of its
// events. Whatever the moment, the four show steps must appear once each ahead of the close steps.
TEST_P(CloseDuringShow, RunsTheShowsPendingStepsBeforeTheClose) {
  const CloseDuringShowCase& c = GetParam();
  RecDialog* base = Make("Base");
  RecDialog* next = Make("Next");
  base->Show(false);
  host.RunFrames(2);
  UIDialog* d = nullptr;
  if (c.kind == CloseKind::Float) {
    RecFloat* f = Make<RecFloat>("Tip", {kA, kB});
    f->ArmCallbacks();
    d = f;
  } else {
    RecDialog* o = Make("Tip", {kA, kB});
    o->ArmCallbacks();
    d = o;
  }
  journal.events.clear();

  d->Show(true);
  // SameFrame waits for nothing, so the close follows Show directly with both hooks still due.
  // BeforeShow marks the frame in which B starts, and afterShowCallback the last point at which
  // AfterShow alone is missing.
  if (c.moment == CloseMoment::DuringTheTweens) {
    ASSERT_TRUE(RunUntilEvent("Tip.BeforeShow"));
  } else if (c.moment == CloseMoment::BeforeTheAfterShowHook) {
    ASSERT_TRUE(RunUntilEvent("Tip.afterShowCallback"));
  }
  switch (c.kind) {
    case CloseKind::Animated:
    case CloseKind::Float:
      d->Close(true);
      break;
    case CloseKind::AtOnce:
      d->Close(false);
      break;
    case CloseKind::Jump:
      d->JumpTo(next);
      break;
  }
  host.RunFrames(60);

  Names tip;
  // Base and Next write to the same journal, so only the events of the dialog under test are
  // compared.
  for (const std::string& name : journal.Names())
    if (name.rfind("Tip.", 0) == 0) tip.push_back(name);
  const Names shown = {"Tip.beforeShowCallback", "Tip.BeforeShow", "Tip.afterShowCallback", "Tip.AfterShow"};
  Names expected = shown;
  if (c.kind == CloseKind::Jump) {
    // A jump has its own callback in place of the close callbacks, and BeforeClose does not run.
    expected.insert(expected.end(), {"Tip.afterJumpToCallback", "Tip.AfterClose"});
    EXPECT_TRUE(next->IsShow());
  } else {
    expected.insert(expected.end(), {"Tip.beforeCloseCallback", "Tip.BeforeClose", "Tip.afterCloseCallback",
                                     "Tip.AfterClose"});
  }
  EXPECT_EQ(tip, expected);
  EXPECT_TRUE(base->IsShow());
  // A float is destroyed by its close, so d must not be read in this branch; the canvas and the
  // top dialog are checked instead. An ordinary dialog is only hidden and can still be asked.
  if (c.kind == CloseKind::Float) {
    EXPECT_EQ(Top(), base);
    EXPECT_FALSE(canvas->Find("Tip"));  // destroyed at the end of its close
  } else {
    EXPECT_FALSE(d->IsShow());
    EXPECT_FLOAT_EQ(d->duration, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, CloseDuringShow,
    ::testing::Values(
        CloseDuringShowCase{"AnimatedInTheSameFrame", CloseMoment::SameFrame, CloseKind::Animated},
        CloseDuringShowCase{"AnimatedDuringTheTweens", CloseMoment::DuringTheTweens, CloseKind::Animated},
        CloseDuringShowCase{"AnimatedBeforeTheHook", CloseMoment::BeforeTheAfterShowHook,
                            CloseKind::Animated},
        CloseDuringShowCase{"AtOnceInTheSameFrame", CloseMoment::SameFrame, CloseKind::AtOnce},
        CloseDuringShowCase{"AtOnceDuringTheTweens", CloseMoment::DuringTheTweens, CloseKind::AtOnce},
        CloseDuringShowCase{"FloatDuringTheTweens", CloseMoment::DuringTheTweens, CloseKind::Float},
        CloseDuringShowCase{"FloatBeforeTheHook", CloseMoment::BeforeTheAfterShowHook, CloseKind::Float},
        CloseDuringShowCase{"JumpDuringTheTweens", CloseMoment::DuringTheTweens, CloseKind::Jump},
        CloseDuringShowCase{"JumpBeforeTheHook", CloseMoment::BeforeTheAfterShowHook, CloseKind::Jump}),
    [](const auto& info) { return std::string(info.param.name); });

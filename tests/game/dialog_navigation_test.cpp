// Son and parent navigation, the back key, float dialogs over dialogs and over floats, and jumps.
#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "tests/game/DialogTestSupport.h"

using namespace dialog_test;

namespace {
using Names = std::vector<std::string>;
const TweenEntry kShort{0.1f, 0.05f};
}  // namespace

TEST_F(DialogFixture, ClosingShowsTheSonThenTheSonsCloseShowsTheParentAgain) {
  RecDialog* home = Make("Home", {kShort});
  RecDialog* mode = Make("Mode", {kShort});
  home->Show(false);
  host.RunFrames(2);
  // As the home screen does: the mode screen becomes its son, home the mode screen's parent.
  home->SetSonDialog(mode);
  EXPECT_EQ(mode->parentDialog.get(), home);
  bool sonShownBeforeCallback = false;
  home->afterCloseCallback = [&] { sonShownBeforeCallback = mode->IsShow() && Top() == mode; };
  home->Close(true);
  ASSERT_TRUE(RunUntilEvent("Home.AfterClose"));
  EXPECT_TRUE(sonShownBeforeCallback);  // the next dialog is shown before the callback and the hook
  EXPECT_FALSE(home->IsShow());
  EXPECT_TRUE(mode->IsShow());
  EXPECT_FALSE(mode->sonDialog);           // cleared by its Show
  EXPECT_EQ(home->sonDialog.get(), mode);  // a closing dialog keeps its son until its next Show

  ASSERT_TRUE(RunUntilEvent("Mode.AfterShow"));
  mode->Close(true);
  ASSERT_TRUE(RunUntilEvent("Mode.AfterClose"));
  EXPECT_FALSE(mode->IsShow());
  EXPECT_TRUE(home->IsShow());
  EXPECT_EQ(Top(), home);
  EXPECT_FALSE(home->sonDialog);              // its Show cleared it, so closing home again goes nowhere
  EXPECT_EQ(mode->parentDialog.get(), home);  // never cleared by the framework
}

TEST_F(DialogFixture, BackKeyClosesTheShownDialogOnlyOnAndroid) {
  RecDialog* home = Make("Home");
  home->Show(false);
  host.RunFrames(1);
  for (engine::PlatformKind kind : {engine::PlatformKind::iphone, engine::PlatformKind::editor}) {
    engine::PlatformInfo::SetKind(kind);
    host.PressBack();
    host.RunFrames(1);
    EXPECT_TRUE(home->IsShow()) << engine::PlatformKindName(kind);
  }
  DialogPlatform::SetIsAndroid([] { return true; });  // the hook wins over the platform kind
  host.PressBack();
  host.RunFrames(1);
  EXPECT_FALSE(home->IsShow());
  EXPECT_EQ(journal.Count("Home.AfterClose"), 1);
  DialogPlatform::SetIsAndroid(nullptr);
  engine::PlatformInfo::Reset();
  EXPECT_TRUE(DialogPlatform::IsAndroid());
}

TEST_F(DialogFixture, BackKeyIsBlockedWhileAFloatIsRegisteredAndClosesTheFloatFirst) {
  RecDialog* home = Make("Home");
  RecFloat* gift = Make<RecFloat>("Gift", {kShort});
  home->Show(false);
  host.RunFrames(1);
  gift->Show(true);
  EXPECT_EQ(gift->floatParentDialog.get(), home);
  ASSERT_EQ(home->GetFloatSonDialog().size(), 1u);
  EXPECT_EQ(Top(), gift);
  EXPECT_EQ(host.CountLog("UIControl.gUIControl.mCurrentTopDialog = Home (RecDialog)"), 1);
  EXPECT_EQ(gift->node()->GetSiblingIndex(), static_cast<int>(canvas->childCount()) - 1);
  host.RunFrames(20);

  host.PressBack();
  host.RunFrames(1);
  // The float left the list and gave the top back at once; home stayed.
  EXPECT_TRUE(home->GetFloatSonDialog().empty());
  EXPECT_EQ(Top(), home);
  EXPECT_TRUE(home->IsShow());
  EXPECT_EQ(journal.Count("Home.BeforeClose"), 0);
  engine::Ref<RecFloat> giftRef(gift);
  ASSERT_TRUE(RunUntilEvent("Gift.AfterClose"));
  host.RunFrames(1);
  EXPECT_FALSE(giftRef);  // destroyed at the end of its close

  host.PressBack();
  host.RunFrames(1);
  EXPECT_FALSE(home->IsShow());
}

TEST_F(DialogFixture, OneBackPressClosesOnlyTheFloatWhenItsParentChecksAfterIt) {
  // The parent lives under a later root, so it sees the back key after the float in the same frame.
  engine::Node* upper = host.scene().CreateRoot("Upper");
  RecDialog* home = Make("Home", {}, upper);
  RecFloat* tip = Make<RecFloat>("Tip");
  home->Show(false);
  tip->Show(false);
  host.RunFrames(1);
  host.PressBack();
  host.RunFrames(1);
  EXPECT_EQ(journal.Count("Tip.AfterClose"), 1);
  EXPECT_TRUE(home->IsShow());
  EXPECT_EQ(journal.Count("Home.BeforeClose"), 0);
}

TEST_F(DialogFixture, AFloatOverAFloatBecomesItsSonAndClosingItRestoresTheLowerOne) {
  RecDialog* game = Make("Game");
  RecFloat* lower = Make<RecFloat>("NoPlay");
  RecFloat* upper = Make<RecFloat>("Gift");
  game->Show(false);
  lower->Show(false);
  upper->Show(false);
  EXPECT_EQ(upper->floatParentDialog.get(), lower);
  EXPECT_EQ(lower->floatParentDialog.get(), game);
  ASSERT_EQ(lower->GetFloatSonDialog().size(), 1u);
  EXPECT_EQ(Top(), upper);
  EXPECT_EQ(host.CountLog("UIControl.gUIControl.mCurrentTopDialog = NoPlay (RecFloat)"), 1);
  host.RunFrames(2);

  // The back key reaches both floats; only the upper one closes.
  engine::Ref<RecFloat> upperRef(upper);
  host.PressBack();
  host.RunFrames(1);
  EXPECT_EQ(Top(), lower);
  EXPECT_TRUE(lower->GetFloatSonDialog().empty());
  EXPECT_TRUE(lower->IsShow());
  EXPECT_EQ(journal.Count("NoPlay.BeforeClose"), 0);
  EXPECT_FALSE(upperRef);
  host.PressBack();
  host.RunFrames(1);
  EXPECT_EQ(Top(), game);
  EXPECT_TRUE(game->IsShow());
}

TEST_F(DialogFixture, AFloatShownTwiceDoesNotFloatOverItself) {
  RecDialog* home = Make("Home");
  RecFloat* tip = Make<RecFloat>("Tip");
  home->Show(false);
  tip->Show(false);
  tip->Show(false);
  EXPECT_EQ(tip->floatParentDialog.get(), home);
  EXPECT_TRUE(tip->GetFloatSonDialog().empty());
  tip->DoClose();
  EXPECT_EQ(Top(), home);
  EXPECT_EQ(journal.Count("Tip.AfterClose"), 1);
}

TEST_F(DialogFixture, AFloatClosesOnceEvenWhenAskedAgainDuringItsAnimation) {
  RecDialog* home = Make("Home");
  RecFloat* tip = Make<RecFloat>("Tip", {kShort});
  home->Show(false);
  tip->Show(false);
  tip->ArmCallbacks();
  tip->Close(true);
  host.RunFrames(2);
  tip->Close(true);
  tip->DoClose();
  host.RunFrames(30);
  EXPECT_EQ(journal.Count("Tip.AfterClose"), 1);
  EXPECT_EQ(journal.Count("Tip.BeforeClose"), 1);
  EXPECT_EQ(journal.Count("Tip.afterCloseCallback"), 1);
  EXPECT_TRUE(home->IsShow());
}

TEST_F(DialogFixture, AFloatWithoutParentClosesButCannotJump) {
  RecDialog* target = Make("Target");
  RecFloat* tip = Make<RecFloat>("Tip");
  control->mCurrentTopDialog.reset();
  tip->Show(false);
  EXPECT_FALSE(tip->floatParentDialog);
  tip->JumpTo(target);
  host.RunFrames(5);
  EXPECT_TRUE(tip->IsShow());
  EXPECT_FALSE(target->IsShow());
  tip->Close(false);
  EXPECT_EQ(journal.Count("Tip.AfterClose"), 1);
}

TEST_F(DialogFixture, JumpWaitsTheSumOfDurationsWithoutCloseCallbacksAndShowsTheTargetFirst) {
  RecDialog* home = Make("Home", {TweenEntry{0.1f, 0.3f}, std::nullopt, TweenEntry{0.2f, 0.3f}});
  RecDialog* daily = Make("Daily");
  home->Show(false);
  host.RunFrames(2);
  home->ArmCallbacks();
  journal.events.clear();
  bool targetShownFirst = false;
  home->afterJumpToCallback = [&] { targetShownFirst = daily->IsShow() && home->IsShow(); };
  const double start = Now();
  home->JumpTo(daily);
  EXPECT_FALSE(home->anims[2]->enabled());  // the jump neither enables nor plays the tweens
  ASSERT_TRUE(RunUntilEvent("Home.AfterClose"));
  const double waited = journal.Find("Home.AfterClose")->time - start;
  EXPECT_GE(waited, 0.3 - 1e-6);  // 0.2 + 0.1, the delays not added
  EXPECT_LT(waited, 0.3 + 2 * kFrame + 1e-6);
  EXPECT_TRUE(targetShownFirst);
  EXPECT_FALSE(home->IsShow());
  EXPECT_TRUE(daily->IsShow());
  EXPECT_EQ(Top(), daily);
  EXPECT_EQ(journal.Count("Home.beforeCloseCallback"), 0);
  EXPECT_EQ(journal.Count("Home.BeforeClose"), 0);
  EXPECT_EQ(journal.Count("Home.afterCloseCallback"), 0);
  EXPECT_FALSE(home->JumpToCallback);
}

TEST_F(DialogFixture, CloseFloatBrotherDialogToJumpClosesTheBrothersAtOnceThenTheParentJumps) {
  RecDialog* parent = Make("Level", {TweenEntry{0.1f, 0.0f}});
  RecDialog* target = Make("Game");
  RecFloat* first = Make<RecFloat>("First", {kShort});
  RecFloat* caller = Make<RecFloat>("Caller", {TweenEntry{0.2f, 0.5f}, TweenEntry{0.1f, 0.5f}});
  RecFloat* last = Make<RecFloat>("Last", {kShort});
  parent->Show(false);
  for (RecFloat* f : {first, caller, last}) {
    control->mCurrentTopDialog = parent;  // three brothers over one parent
    f->Show(false);
    f->ArmCallbacks();
  }
  parent->ArmCallbacks();
  host.RunFrames(2);
  journal.events.clear();
  ASSERT_EQ(parent->GetFloatSonDialog().size(), 3u);
  engine::Ref<RecFloat> firstRef(first), callerRef(caller), lastRef(last);

  const double start = Now();
  caller->DoJumpTo(target);
  // The brothers closed at once, without animation, and left the list.
  EXPECT_EQ(journal.Names(), (Names{"Last.afterJumpToCallback", "Last.AfterClose",
                                    "First.afterJumpToCallback", "First.AfterClose"}));
  ASSERT_EQ(parent->GetFloatSonDialog().size(), 1u);
  EXPECT_EQ(parent->GetFloatSonDialog()[0].get(), caller);
  host.RunFrames(1);
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(lastRef);
  EXPECT_TRUE(callerRef);

  ASSERT_TRUE(RunUntilEvent("Caller.AfterClose"));
  const double callerDone = journal.Find("Caller.AfterClose")->time;
  EXPECT_GE(callerDone - start, 0.3 - 1e-6);  // the sum of its durations
  EXPECT_LT(callerDone - start, 0.3 + 2 * kFrame + 1e-6);
  EXPECT_TRUE(parent->GetFloatSonDialog().empty());
  EXPECT_FALSE(target->IsShow());  // the parent's own jump comes first

  ASSERT_TRUE(RunUntilEvent("Level.AfterClose"));
  EXPECT_GE(journal.Find("Level.AfterClose")->time - callerDone, 0.1 - 1e-6);
  EXPECT_TRUE(target->IsShow());
  EXPECT_FALSE(parent->IsShow());
  EXPECT_EQ(Top(), target);
  EXPECT_EQ(journal.Count("Level.afterJumpToCallback"), 1);
  EXPECT_EQ(journal.Count("Level.afterCloseCallback"), 0);
  host.RunFrames(1);
  EXPECT_FALSE(callerRef);
}

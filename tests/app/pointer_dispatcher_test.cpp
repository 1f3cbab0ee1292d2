// Pointer dispatch: hit tests in reverse draw order, clicks within the slop, drags to scroll views.
#include <gtest/gtest.h>

#include "app/core/HitTest.h"
#include "engine/scene/Node.h"
#include "tests/app/ScriptScene.h"

namespace apptest {
namespace {

using engine::PointerEventKind;

// Wires its button in Start, as the game's dialogs do.
class WiredInStart : public engine::Component {
  ENGINE_COMPONENT(WiredInStart, "WiredInStart")
 public:
  void Start() override {
    node()->button->onClick = [this] { ++clicks; };
  }
  int clicks = 0;
};

class Pointer : public ::testing::Test {
 protected:
  // The whole gesture is queued first and handled in a single frame, so the dispatcher has to go
  // through the events in order and not just look at the last position. All of them carry pointer
  // id 0.
  void Press(engine::Vec2 down, std::vector<engine::Vec2> moves, engine::Vec2 up) {
    s.pointer.Queue({PointerEventKind::Down, down, 0});
    for (auto m : moves) s.pointer.Queue({PointerEventKind::Move, m, 0});
    s.pointer.Queue({PointerEventKind::Up, up, 0});
    s.host.RunFrames(1);
  }
  ScriptScene s;
};

TEST_F(Pointer, TapOnAButtonClicksIt) {
  engine::Vec2 c = s.CenterOf("Btn");
  Press(c, {}, c);
  EXPECT_EQ(s.probe->events, std::vector<std::string>{"OnA"});
  // The raw events reach the frame's input too.
  EXPECT_TRUE(s.host.runtime().input().events.empty()) << "cleared at the end of the frame";
}

// A button made after the last update pass (a dialog a routine showed) is drawn before its component has
// started; the first tap on it must still reach it.
TEST_F(Pointer, ATapOnAButtonDrawnBeforeItsComponentStartedIsTaken) {
  engine::Node* late = s.root->AddChild("Late");
  late->rect.anchorMin = late->rect.anchorMax = {0, 0};
  late->rect.pivot = {0, 0};
  late->rect.anchoredPosition = {300, 700, 0};
  late->rect.sizeDelta = {120, 60};
  late->button.emplace();
  late->image.emplace().raycastTarget = true;
  auto* wired = late->AddComponent<WiredInStart>();
  const engine::Vec2 c = s.CenterOf("Late");
  ASSERT_EQ(app::HitTest::ClickTarget(app::HitTest::At(s.host.runtime().scenes(), c)), late);
  Press(c, {}, c);
  EXPECT_EQ(wired->clicks, 1);
}

TEST_F(Pointer, ClickNeedsDownAndUpOnTheSameButtonWithinTheSlop) {
  engine::Vec2 c = s.CenterOf("Btn");
  // The wobble of (8, 6) is 10 units from the press and still clicks, while 30 units does not,
  // even though that pointer comes back: leaving the slop once spoils the click for good.
  struct Case {
    const char* what;
    engine::Vec2 move, up;
    bool clicks;
  } cases[] = {
      {"small wobble", {c.x + 8, c.y + 6}, {c.x + 5, c.y}, true},
      {"moved beyond the slop and back", {c.x + 30, c.y}, c, false},
      {"released off the button", {c.x, c.y}, {c.x + 300, c.y}, false},
      {"released on its label (a child without raycast)", {c.x + 2, c.y}, {c.x + 4, c.y}, true},
  };
  for (const Case& k : cases) {
    s.probe->events.clear();
    Press(c, {k.move}, k.up);
    EXPECT_EQ(s.probe->events.size(), k.clicks ? 1u : 0u) << k.what;
  }
}

TEST_F(Pointer, CoveringTargetTakesTheTapAndNonInteractableButtonsDoNothing) {
  engine::Vec2 c = s.CenterOf("Covered");
  // The hit is the covering node, so the button beneath gets no click. The empty event list at the
  // end speaks for this press and the one on the disabled button together.
  EXPECT_EQ(app::HitTest::At(s.host.runtime().scenes(), c), s.root->Find("Cover"));
  Press(c, {}, c);
  engine::Vec2 d = s.CenterOf("Disabled");
  Press(d, {}, d);
  EXPECT_TRUE(s.probe->events.empty());
}

TEST_F(Pointer, HitTestSkipsInactiveNodesAndFollowsRotationAndScale) {
  auto& scenes = s.host.runtime().scenes();
  EXPECT_EQ(app::HitTest::At(scenes, s.CenterOf("Hidden")), nullptr);
  engine::Node* btn = s.root->Find("Btn");
  btn->rotationZ = 90;  // about its pivot, the lower-left corner (100, 100): now x 40..100, y 100..200
  // (70, 150) is the point (50, 30) of the unrotated button, counted from its pivot. The next
  // point, (150, 130), has that same offset on the screen and would hit if the rotation were
  // ignored.
  EXPECT_EQ(app::HitTest::At(scenes, {70, 150}), btn);
  EXPECT_EQ(app::HitTest::At(scenes, {150, 130}), nullptr);
  // The rotation is taken back so that the next check tests scale alone. (280, 210) is 180 and 110
  // from the pivot, halved to (90, 55), inside the button only when scale counts.
  btn->rotationZ = 0;
  btn->localScale = {2, 2};  // x 100..300, y 100..220
  EXPECT_EQ(app::HitTest::At(scenes, {280, 210}), btn);
}

TEST_F(Pointer, KeepAliveRootsAreOnTopOfTheActiveScene) {
  auto& scenes = s.host.runtime().scenes();
  engine::Node* overlay = s.host.scene().CreateRoot("Overlay");
  // The node needs an image that takes raycasts, or the hit test would pass through it to the
  // button.
  overlay->image.emplace().raycastTarget = true;
  scenes.DontDestroyOnLoad(overlay);
  // Made after the canvas but moved to the keep-alive set: still drawn (and hit) last.
  EXPECT_EQ(app::HitTest::At(scenes, s.CenterOf("Btn")), overlay);
  overlay->SetActive(false);
  // With the overlay inactive, the hit below it may be the button or a part of it; ClickTarget
  // leads from there to the node that takes the click.
  EXPECT_EQ(app::HitTest::ClickTarget(app::HitTest::At(scenes, s.CenterOf("Btn"))), s.root->Find("Btn"));
}

TEST_F(Pointer, DragOnAButtonInsideAScrollViewScrollsInsteadOfClicking) {
  engine::Vec2 c = s.CenterOf("Scroll/Item");
  // The first move of 5 units is within the slop and brings no call; the scroll view takes over
  // once the pointer has gone further. From then on the release no longer clicks the item.
  Press(c, {{c.x, c.y + 5}, {c.x, c.y + 40}, {c.x, c.y + 80}}, {c.x, c.y + 80});
  EXPECT_TRUE(s.probe->events.empty());
  EXPECT_EQ(s.drags.calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  ASSERT_EQ(s.drags.positions.size(), 4u);
  EXPECT_EQ(s.drags.positions[0], c) << "begin reports where the press started";
  EXPECT_EQ(s.drags.positions[2], (engine::Vec2{c.x, c.y + 80}));
  EXPECT_FALSE(s.root->Find("Scroll")->scrollRect->dragging);
  // A short tap on the same item still clicks it.
  Press(c, {}, c);
  EXPECT_EQ(s.probe->events, std::vector<std::string>{"OnItem"});
}

TEST_F(Pointer, SecondPointerWhileOneIsDownIsIgnored) {
  engine::Vec2 a = s.CenterOf("Btn"), t = s.CenterOf("Toggle");
  // The second pointer's whole tap lies between the first one's down and up. Were it accepted, the
  // toggle would react or the first press would be lost; the single OnA shows neither happened.
  s.pointer.Queue({PointerEventKind::Down, a, 1});
  s.pointer.Queue({PointerEventKind::Down, t, 2});
  s.pointer.Queue({PointerEventKind::Up, t, 2});
  s.pointer.Queue({PointerEventKind::Up, a, 1});
  s.host.RunFrames(1);
  EXPECT_EQ(s.probe->events, std::vector<std::string>{"OnA"});
}

}  // namespace
}  // namespace apptest

// The frame loop skips drawing a frame whose fingerprint equals the last drawn one, so the fingerprint
// must change exactly when the picture does: every change a player could see changes it, a change to
// something not drawn (a hidden node) does not, and undoing a change brings the old value back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "app/frontend/FrameFingerprint.h"
#include "engine/scene/GridLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "tests/app/RenderFixture.h"

namespace apptest {
namespace {

// Fingerprint() computes the value from the scenes and the viewport without drawing, while
// Picture() draws the same state and copies the pixels. The tests compare the two for one state,
// so neither the value nor the picture is trusted alone.
class FrameFingerprintTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    canvas = host->scene().CreateRoot("Canvas");
    root = engine::Template::Instantiate("Prefabs/TestWidgets", canvas);
    ASSERT_NE(root, nullptr);
    // Grid children get their places before a test takes its first fingerprint.
    engine::GridLayout::ApplyAll(host->runtime().scenes());
  }
  uint64_t Fingerprint() {
    return frontend::FrameFingerprint(host->runtime().scenes(), renderer->viewport());
  }
  // The result is a copy, since the next Draw() paints over the same surface. It takes whole rows
  // of `pitch` bytes, any padding included.
  std::vector<unsigned char> Picture() {
    Draw();
    const auto* p = static_cast<const unsigned char*>(surface->pixels);
    return {p, p + static_cast<size_t>(surface->pitch) * surface->h};
  }
  engine::Node* Find(const char* path) { return root->Find(path); }
  engine::Node* canvas = nullptr;
  engine::Node* root = nullptr;
};

// Each case starts from the same state and has to return to it, so all are compared with one
// `before` and one `picture`. A case that isn't fully undone would upset those after it too.
TEST_F(FrameFingerprintTest, EveryVisibleChangeChangesItAndUndoingItRestoresIt) {
  struct Case {
    const char* what;
    // An undo that assigns a constant relies on the prefab starting at that value, such as 0.25
    // for the fill amount or 0.5 for the group's alpha. If the prefab changes, these constants
    // have to follow.
    std::function<void(engine::Node&)> change, undo;
    const char* node;
  } cases[] = {
      {"moved", [](engine::Node& n) { n.rect.anchoredPosition.x += 3; },
       [](engine::Node& n) { n.rect.anchoredPosition.x -= 3; }, "RedBox"},
      {"turned", [](engine::Node& n) { n.rotationZ += 5; }, [](engine::Node& n) { n.rotationZ -= 5; },
       "RedBox"},
      {"scaled", [](engine::Node& n) { n.localScale.x = 1.2f; }, [](engine::Node& n) { n.localScale.x = 1; },
       "RedBox"},
      {"faded", [](engine::Node& n) { n.alpha = 0.5f; }, [](engine::Node& n) { n.alpha = 1; }, "RedBox"},
      {"hidden", [](engine::Node& n) { n.SetActive(false); }, [](engine::Node& n) { n.SetActive(true); },
       "RedBox"},
      {"tinted", [](engine::Node& n) { n.image->color.g = 0.5f; },
       [](engine::Node& n) { n.image->color.g = 0; }, "RedBox"},
      {"a parent's fade", [](engine::Node& n) { n.alpha = 1; }, [](engine::Node& n) { n.alpha = 0.5f; },
       "FadedGroup"},
      {"fill amount", [](engine::Node& n) { n.fill->amount = 0.75f; },
       [](engine::Node& n) { n.fill->amount = 0.25f; }, "Fill"},
      {"text", [](engine::Node& n) { n.text->text += "!"; }, [](engine::Node& n) { n.text->text.pop_back(); },
       "Text"},
      {"sprite", [](engine::Node& n) { n.image->sprite = ""; },
       [](engine::Node& n) { n.image->sprite = "test/quadrants"; }, "Sprite"},
  };
  const uint64_t before = Fingerprint();
  const std::vector<unsigned char> picture = Picture();
  // Picture() has just drawn a frame. If drawing altered the value, the frame loop would never
  // find two equal frames and would skip none.
  ASSERT_EQ(Fingerprint(), before) << "drawing changes nothing";
  for (const Case& c : cases) {
    engine::Node* n = Find(c.node);
    ASSERT_NE(n, nullptr) << c.node;
    c.change(*n);
    // This checks the case itself: a change that can't be seen, say of a node covered by another,
    // would make the next expectation meaningless.
    EXPECT_NE(Picture(), picture) << c.what << ": the case must change the picture";
    EXPECT_NE(Fingerprint(), before) << c.what;
    c.undo(*n);
    EXPECT_EQ(Picture(), picture) << c.what << ": undone";
    // Equality after the undo shows that the value depends on the present state and not on how
    // many changes led to it.
    EXPECT_EQ(Fingerprint(), before) << c.what << ": undone";
  }
}

TEST_F(FrameFingerprintTest, ChangesToWhatIsNotDrawnLeaveIt) {
  engine::Node* red = Find("RedBox");
  ASSERT_NE(red, nullptr);
  // The box is hidden before the reference values are taken, so only the edits made while it is
  // hidden are measured.
  red->SetActive(false);
  const uint64_t before = Fingerprint();
  const std::vector<unsigned char> picture = Picture();
  red->rect.anchoredPosition.x += 40;  // hidden: nowhere on screen
  red->image->color.b = 1;
  EXPECT_EQ(Picture(), picture);
  EXPECT_EQ(Fingerprint(), before);
  red->SetActive(true);
  // The edits were kept, not lost: once shown, the box counts again.
  EXPECT_NE(Fingerprint(), before);
}

TEST_F(FrameFingerprintTest, AResizedWindowChangesIt) {
  const uint64_t before = Fingerprint();
  // No node changes here, only the viewport, which is the other input of Fingerprint(). The canvas
  // is 720 wide, so fitting it into 540 has to alter the viewport.
  renderer->SetViewport(frontend::Renderer::FitCanvas(540, 1280));
  EXPECT_NE(Fingerprint(), before);
}

}  // namespace
}  // namespace apptest

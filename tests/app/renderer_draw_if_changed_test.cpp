// The frame loop's draw over one walk of the trees: a frame whose draw list reads as the last one drawn
// draws nothing, every change a player could see draws (only what changed, to the same picture as a
// whole redraw), a change to something not drawn draws nothing, and a forced, invalidated or resized
// frame draws again.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/GridLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "tests/app/RenderFixture.h"

namespace apptest {
namespace {

class DrawIfChangedTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    canvas = host->scene().CreateRoot("Canvas");
    root = engine::Template::Instantiate("Prefabs/TestWidgets", canvas);
    ASSERT_NE(root, nullptr);
    engine::GridLayout::ApplyAll(host->runtime().scenes());
  }
  // What the frame loop does: true when it drew.
  bool Frame(bool force = false, bool whole = false) {
    return renderer->DrawIfChanged(host->runtime().scenes(), nullptr, force, whole);
  }
  std::vector<unsigned char> Pixels() const {
    const auto* p = static_cast<const unsigned char*>(surface->pixels);
    return {p, p + static_cast<size_t>(surface->pitch) * surface->h};
  }
  std::vector<unsigned char> WholePicture() {
    renderer->DrawFrame(host->runtime().scenes());
    return Pixels();
  }
  engine::Node* Find(const char* path) { return root->Find(path); }
  engine::Node* canvas = nullptr;
  engine::Node* root = nullptr;
};

TEST_F(DrawIfChangedTest, AStillFrameDrawsNothingAndEveryVisibleChangeDrawsTheWholePicture) {
  struct Case {
    const char* what;
    std::function<void(engine::Node&)> change, undo;
    const char* node;
  } cases[] = {
      {"moved", [](engine::Node& n) { n.rect.anchoredPosition.x += 3; },
       [](engine::Node& n) { n.rect.anchoredPosition.x -= 3; }, "RedBox"},
      {"turned", [](engine::Node& n) { n.rotationZ += 5; }, [](engine::Node& n) { n.rotationZ -= 5; },
       "RedBox"},
      {"faded", [](engine::Node& n) { n.alpha = 0.5f; }, [](engine::Node& n) { n.alpha = 1; }, "RedBox"},
      {"hidden", [](engine::Node& n) { n.SetActive(false); }, [](engine::Node& n) { n.SetActive(true); },
       "RedBox"},
      {"a parent's fade", [](engine::Node& n) { n.alpha = 1; }, [](engine::Node& n) { n.alpha = 0.5f; },
       "FadedGroup"},
      {"fill amount", [](engine::Node& n) { n.fill->amount = 0.75f; },
       [](engine::Node& n) { n.fill->amount = 0.25f; }, "Fill"},
      {"text", [](engine::Node& n) { n.text->text += "!"; }, [](engine::Node& n) { n.text->text.pop_back(); },
       "Text"},
      {"sprite", [](engine::Node& n) { n.image->sprite = ""; },
       [](engine::Node& n) { n.image->sprite = "test/quadrants"; }, "Sprite"},
  };
  ASSERT_TRUE(Frame(false, true));  // the first frame always draws
  const std::vector<unsigned char> still = Pixels();
  EXPECT_FALSE(Frame());
  for (const Case& c : cases) {
    engine::Node* n = Find(c.node);
    ASSERT_NE(n, nullptr) << c.node;
    c.change(*n);
    EXPECT_TRUE(Frame()) << c.what;
    const std::vector<unsigned char> changed = Pixels();
    EXPECT_NE(changed, still) << c.what << ": the case must change the picture";
    EXPECT_EQ(changed, WholePicture()) << c.what;
    EXPECT_FALSE(Frame()) << c.what << ": drawn already";
    c.undo(*n);
    EXPECT_TRUE(Frame()) << c.what << ": undone";
    EXPECT_EQ(Pixels(), still) << c.what << ": undone";
  }
}

TEST_F(DrawIfChangedTest, ChangesToWhatIsNotDrawnDrawNothing) {
  engine::Node* red = Find("RedBox");
  ASSERT_NE(red, nullptr);
  red->SetActive(false);
  ASSERT_TRUE(Frame(false, true));
  red->rect.anchoredPosition.x += 40;  // hidden: nowhere on screen
  red->image->color.b = 1;
  EXPECT_FALSE(Frame());
  red->SetActive(true);
  EXPECT_TRUE(Frame());
}

TEST_F(DrawIfChangedTest, AForcedAnInvalidatedAndAResizedFrameDrawAgain) {
  ASSERT_TRUE(Frame(false, true));
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(Frame(/*force=*/true));
  EXPECT_FALSE(Frame());
  renderer->InvalidateFrame();
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
  renderer->SetViewport(frontend::Renderer::FitCanvas(540, 1280));
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
}

}  // namespace
}  // namespace apptest

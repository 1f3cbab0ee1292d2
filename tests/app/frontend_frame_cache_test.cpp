// The kept frame: after any change to one node, Renderer::DrawChanges over the last frame gives the same
// pixels as a full DrawFrame of the new state into a fresh output, while drawing again only a part of the
// canvas when the change is small.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/GridLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "tests/app/RenderFixture.h"

namespace apptest {
namespace {

// Two renderers draw one scene: `renderer` repairs the frame it keeps on `surface`, while `full`
// draws on `reference` from cleared pixels. A test changes a node, calls DrawChanges(), and then
// compares Pixels(surface) with FullRedraw().
class FrameCacheTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    canvas = host->scene().CreateRoot("Canvas");
    root = engine::Template::Instantiate("Prefabs/TestWidgets", canvas);
    ASSERT_NE(root, nullptr);
    // The two surfaces are compared byte by byte, so this one needs the size, pixel format and row
    // length of the fixture's surface.
    reference = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(reference, nullptr);
    referenceSdl = SDL_CreateSoftwareRenderer(reference);
    ASSERT_NE(referenceSdl, nullptr);
    // It reads the same sprite directory but is a separate object, so a full redraw leaves the
    // kept frame and the statistics of `renderer` alone.
    full = std::make_unique<frontend::Renderer>(referenceSdl, std::vector<std::filesystem::path>{spriteDir});
    engine::GridLayout::ApplyAll(host->runtime().scenes());
    // Without a kept frame there would be nothing to draw over, and the comparisons would say
    // nothing about repairing one.
    ASSERT_TRUE(renderer->KeepsFrame());
    // This whole frame is the base for the first DrawChanges() of each test.
    renderer->DrawFrame(host->runtime().scenes());
  }
  // The order matters: `full` goes before the SDL renderer it draws with, and that one before the
  // surface it draws on. The null checks are for a SetUp that stopped at one of its assertions,
  // since gtest still calls TearDown then.
  void TearDown() override {
    full.reset();
    if (referenceSdl) SDL_DestroyRenderer(referenceSdl);
    if (reference) SDL_FreeSurface(reference);
    RenderFixture::TearDown();
  }
  static std::vector<unsigned char> Pixels(const SDL_Surface* s) {
    const auto* p = static_cast<const unsigned char*>(s->pixels);
    return {p, p + static_cast<size_t>(s->pitch) * s->h};
  }
  // The whole frame of the scene as it stands, drawn from nothing.
  std::vector<unsigned char> FullRedraw(const app::ParticleField* particles = nullptr) {
    engine::GridLayout::ApplyAll(host->runtime().scenes());
    // Clearing removes the last reference frame, also where the new one draws nothing, such as
    // outside a smaller viewport.
    SDL_FillRect(reference, nullptr, 0);
    full->DrawFrame(host->runtime().scenes(), particles);
    return Pixels(reference);
  }
  // The frame drawn over the last one; returns the share of the canvas drawn again.
  double DrawChanges(const app::ParticleField* particles = nullptr) {
    // A case may have added or resized nodes, so the layout is brought up to date first, just as
    // FullRedraw() does. Otherwise the two pictures could show different positions.
    engine::GridLayout::ApplyAll(host->runtime().scenes());
    renderer->DrawChanges(host->runtime().scenes(), particles);
    // The canvas has 921,600 pixels, so a frame that draws 92,160 of them again returns 0.1.
    return static_cast<double>(renderer->stats().pixels) / (720.0 * 1280.0);
  }
  engine::Node* Find(const char* path) { return root->Find(path); }

  engine::Node* canvas = nullptr;
  engine::Node* root = nullptr;
  SDL_Surface* reference = nullptr;
  SDL_Renderer* referenceSdl = nullptr;
  std::unique_ptr<frontend::Renderer> full;
};

// Errors add up here: a wrong pixel left by one case stays in the kept frame until something draws
// over it, so the first failing case is the one to look at.
TEST_F(FrameCacheTest, EachChangeDrawsTheSamePixelsAsAFullRedraw) {
  // Applied one after the other, so every frame is drawn over the one before it.
  struct Case {
    const char* what;
    // The path is looked up when the case's turn comes, so the order of the list counts:
    // "TwoLines/RedBox" exists only after the case before it has moved the box there.
    const char* node;
    std::function<void(engine::Node&)> change;
  } cases[] = {
      {"moved", "RedBox", [](engine::Node& n) { n.rect.anchoredPosition.x += 37; }},
      {"moved over another", "RedBox", [](engine::Node& n) { n.rect.anchoredPosition.y -= 90; }},
      {"recoloured", "Rounded",
       [](engine::Node& n) {
         n.image->color = engine::Color{0.2f, 0.9f, 0.3f, 1};
       }},
      {"text changed", "Text", [](engine::Node& n) { n.text->text = "A longer line than before"; }},
      {"text shortened", "Text", [](engine::Node& n) { n.text->text = "Hi"; }},
      {"button scaled (its label stretched)", "Button",
       [](engine::Node& n) {
         n.localScale = {1.13f, 1.13f};
       }},
      {"text stretched", "TwoLines",
       [](engine::Node& n) {
         // The two factors differ, so the text is stretched in width and squeezed in height at
         // once.
         n.localScale = {1.37f, 0.83f};
       }},
      {"a small box over part of the stretched text", "RedBox",
       [](engine::Node& n) {
         // The box covers only a part of the stretched text. Drawing that small region again has
         // to give the very pixels of the scaled text that drawing it whole gives.
         n.rect.sizeDelta = {9, 7};
         n.SetParent(n.parent()->Find("TwoLines"), false);
         n.rect.anchoredPosition = {3, 2, 0};
       }},
      {"the box moves on over it", "TwoLines/RedBox",
       [](engine::Node& n) { n.rect.anchoredPosition.x += 6; }},
      {"hidden", "Gradient", [](engine::Node& n) { n.SetActive(false); }},
      {"shown again", "Gradient", [](engine::Node& n) { n.SetActive(true); }},
      {"a parent faded", "FadedGroup", [](engine::Node& n) { n.alpha = 0.2f; }},
      {"turned", "Rotated", [](engine::Node& n) { n.rotationZ += 17; }},
      {"fill amount", "Fill", [](engine::Node& n) { n.fill->amount = 0.9f; }},
      {"sprite tinted", "TintedSprite", [](engine::Node& n) { n.image->color.r = 0.3f; }},
      {"sprite swapped for a shape", "Sprite", [](engine::Node& n) { n.image->sprite.clear(); }},
      {"scroll content moved", "Scroll/Content", [](engine::Node& n) { n.rect.anchoredPosition.y += 25; }},
      {"child added", "HalfWhite",
       [](engine::Node& n) {
         engine::Node* c = n.AddChild("Added");
         c->rect.sizeDelta = {30, 30};
         c->image = engine::ImageWidget{};
         // With an alpha of 0.7 the child mixes with what lies under it. Blending it over a region
         // that already holds it would give a darker or stronger colour, so the region has to be
         // built up again from below.
         c->image->color = engine::Color{0.1f, 0.2f, 0.9f, 0.7f};
       }},
      {"child removed", "HalfWhite", [](engine::Node& n) { n.child(0)->Destroy(); }},
      {"drawn last instead of first", "Background", [](engine::Node& n) { n.SetAsLastSibling(); }},
      {"back to first", "Background", [](engine::Node& n) { n.SetAsFirstSibling(); }},
  };
  std::vector<unsigned char> before = FullRedraw();
  // Both renderers have to agree before any change, or every later comparison would fail for a
  // reason unrelated to the kept frame.
  ASSERT_EQ(Pixels(surface), before) << "the first frame";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Node* n = Find(c.node);
    ASSERT_NE(n, nullptr) << c.node;
    c.change(*n);
    const double share = DrawChanges();
    const std::vector<unsigned char> now = FullRedraw();
    // A case without a visible effect would pass the next check even if DrawChanges() did nothing.
    EXPECT_NE(now, before) << "the case must change the picture";
    EXPECT_EQ(Pixels(surface), now) << "the kept frame differs from a full redraw";
    EXPECT_GT(share, 0);
    // The changes stay in place, so the next case is measured against this picture and not against
    // the first one.
    before = now;
  }
}

TEST_F(FrameCacheTest, ASmallChangeDrawsOnlyItsRegionAndNoChangeDrawsNothing) {
  // The scene is still as SetUp drew it.
  EXPECT_EQ(DrawChanges(), 0) << "nothing changed";
  EXPECT_TRUE(renderer->changed().empty());
  Find("RedBox")->rect.anchoredPosition.x += 5;
  // The share is stored because a second call would find nothing changed and return 0.
  const double share = DrawChanges();
  EXPECT_GT(share, 0);
  // The limit is a tenth of the canvas, room enough for the old and the new place of a box moved
  // by 5 units.
  EXPECT_LT(share, 0.1);
  ASSERT_FALSE(renderer->changed().empty());
  EXPECT_EQ(Pixels(surface), FullRedraw());
}

// What has rested for a few frames is copied from the resting layer: a node moving over resting ones draws
// only itself again, and one moving under resting ones still gives a full redraw's pixels.
TEST_F(FrameCacheTest, ANodeMovingOverRestingOnesDrawsOnlyItselfWithAFullRedrawsPixels) {
  for (int i = 0; i < frontend::Renderer::kRestFrames; ++i) DrawChanges();  // all rest
  struct Case {
    const char* what;
    const char* node;
    float dx, dy;
    int images;  // images drawn per frame once moving (0: not checked)
  } cases[] = {
      {"over the grid, drawn after it", "Sprite", -14, 0, 1},
      {"back again", "Sprite", 14, 0, 1},
      {"under the rounded box, drawn before it", "RedBox", 12, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Node* n = Find(c.node);
    ASSERT_NE(n, nullptr) << c.node;
    for (int frame = 0; frame < 10; ++frame) {
      SCOPED_TRACE(frame);
      n->rect.anchoredPosition.x += c.dx;
      n->rect.anchoredPosition.y += c.dy;
      const double share = DrawChanges();
      EXPECT_GT(share, 0);
      EXPECT_LT(share, 0.1);
      // (The first frame that draws changes makes the resting layer itself.)
      if (c.images && (frame > 0 || &c != &cases[0])) {
        EXPECT_EQ(renderer->stats().images, c.images) << "resting nodes drawn again";
      }
      ASSERT_EQ(Pixels(surface), FullRedraw()) << "the kept frame differs from a full redraw";
    }
    for (int i = 0; i < frontend::Renderer::kRestFrames; ++i) DrawChanges();  // it rests again
    EXPECT_EQ(Pixels(surface), FullRedraw());
  }
}

// A node pulsing in place under a resting one (a hinted tile in a stack): the resting layer cannot serve
// it, and what lies under it comes from the picture kept when it was first drawn there.
TEST_F(FrameCacheTest, ANodePulsingUnderARestingOneTakesWhatLiesUnderItFromAKeptPicture) {
  Find("TintedSprite")->rect.anchoredPosition.y += 60;  // over the sprite, drawn after it
  for (int i = 0; i <= frontend::Renderer::kRestFrames; ++i) DrawChanges();
  ASSERT_EQ(Pixels(surface), FullRedraw());
  engine::Node* pulse = Find("Sprite");
  const float scales[] = {1.04f, 1.08f, 1.04f, 1.0f};
  int fromPicture = 0;
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (float scale : scales) {
      SCOPED_TRACE(testing::Message() << "cycle " << cycle << ", scale " << scale);
      pulse->localScale = {scale, scale};
      DrawChanges();
      ASSERT_EQ(Pixels(surface), FullRedraw()) << "the kept frame differs from a full redraw";
      if (renderer->stats().under > 0) {
        ++fromPicture;
        // Only the pulsing node and the one over it are drawn: the background comes from the picture.
        EXPECT_EQ(renderer->stats().images, 2);
      }
    }
  }
  EXPECT_GT(fromPicture, 4) << "the later cycles take what lies under it from the kept picture";
}

// A node moving past one that pulses under a resting one (a pair taking off over a hinted tile in a
// stack): their regions meet, and only the part around the pulsing node needs more than the resting layer.
TEST_F(FrameCacheTest, ANodeMovingOverOnePulsingUnderARestingOneTakesTheRestFromTheLayer) {
  Find("TintedSprite")->rect.anchoredPosition.y = 200;  // right over the sprite, drawn after it
  engine::Node* mover = Find("MissingSprite");          // a plain shape drawn after both
  mover->rect.anchoredPosition.x = 460;
  for (int i = 0; i <= frontend::Renderer::kRestFrames; ++i) DrawChanges();
  ASSERT_EQ(Pixels(surface), FullRedraw());
  engine::Node* pulse = Find("Sprite");
  const float scales[] = {1.04f, 1.08f, 1.04f, 1.0f};
  int layered = 0;
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    pulse->localScale = {scales[frame % 4], scales[frame % 4]};
    mover->rect.anchoredPosition.x += 3;
    DrawChanges();
    ASSERT_EQ(Pixels(surface), FullRedraw()) << "the kept frame differs from a full redraw";
    // (The first frames make the resting layer and the picture under the pulsing node.)
    if (frame >= 2) layered += renderer->stats().layered > 0;
  }
  EXPECT_EQ(layered, 10) << "the moving node's part of the region comes from the resting layer";
}

TEST_F(FrameCacheTest, MovingParticlesDrawTheSamePixelsAsAFullRedrawInPartOfTheCanvas) {
  app::ParticleField field;
  renderer->DrawFrame(host->runtime().scenes(), &field);
  double largest = 0;
  for (int frame = 0; frame < 120; ++frame) {  // four seconds: the emitter reaches a steady count
    SCOPED_TRACE(frame);
    // The field advances once per round, before both draws, so the two pictures show the same
    // particles.
    field.Advance(host->runtime().scenes(), 1.0f / 30);
    largest = std::max(largest, DrawChanges(&field));
    // The assertion stops at the first frame that differs, as the frames after it are drawn over
    // the wrong pixels.
    ASSERT_EQ(Pixels(surface), FullRedraw(&field));
  }
  EXPECT_GT(field.Count(), 0u);
  // A largest share of 0 would mean that no particle was ever drawn, and the upper limit below
  // would then prove nothing.
  EXPECT_GT(largest, 0);
  EXPECT_LT(largest, 0.5) << "frames with particles are not drawn whole";
  // Hidden, the emitter's particles leave the picture.
  Find("Particles")->SetActive(false);
  // The field isn't advanced after the emitter is hidden, so the drawing itself has to leave out
  // the particles it held.
  DrawChanges(&field);
  EXPECT_EQ(Pixels(surface), FullRedraw(&field));
}

TEST_F(FrameCacheTest, ANewViewportOrAForgottenFrameIsDrawnWhole) {
  renderer->InvalidateFrame();
  // Nothing in the scene changed, so the full share of 1 comes from forgetting the frame alone.
  EXPECT_EQ(DrawChanges(), 1);
  EXPECT_EQ(Pixels(surface), FullRedraw());
  renderer->SetViewport(frontend::Renderer::FitCanvas(540, 1280));
  // Both renderers need the same viewport, or their pictures couldn't match.
  full->SetViewport(frontend::Renderer::FitCanvas(540, 1280));
  const SDL_Rect vp = renderer->viewport();
  // Only the viewport's own pixels are counted, so a whole frame gives less than 1 here: a
  // viewport of 540 by 960, for example, would give 518,400 / 921,600 = 0.5625.
  EXPECT_DOUBLE_EQ(DrawChanges(), static_cast<double>(vp.w) * vp.h / (720.0 * 1280.0));
  EXPECT_EQ(Pixels(surface), FullRedraw());
}

}  // namespace
}  // namespace apptest

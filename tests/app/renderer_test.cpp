// Draws the widget test template offscreen and checks the picture against what the template says:
// colours at known places, corners left out, fill parts, rotation, alpha, clipping, grid cells, sprites
// and text. No stored reference image: every expectation follows from the template's numbers.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/core/ParticleField.h"
#include "engine/scene/GridLayout.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/UIEvents.h"
#include "tests/app/RenderFixture.h"

namespace apptest {
namespace {

constexpr Rgb kBlack{0, 0, 0};

class WidgetPicture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    canvas = host->scene().CreateRoot("Canvas");
    root = engine::Template::Instantiate("Prefabs/TestWidgets", canvas);
    ASSERT_NE(root, nullptr);
    engine::GridLayout::ApplyAll(host->runtime().scenes());
    Draw();
    // For a look at the picture: MAHJONG_TEST_PICTURES=DIR writes it there.
    if (const char* dir = std::getenv("MAHJONG_TEST_PICTURES"))
      IMG_SavePNG(surface, (std::filesystem::path(dir) / "TestWidgets.png").c_str());
  }
  engine::Node* Find(const char* path) { return root->Find(path); }
  engine::Node* canvas = nullptr;
  engine::Node* root = nullptr;
};

TEST_F(WidgetPicture, SolidImageFillsExactlyItsRectangle) {
  // RedBox: x 40..240, y 1100..1200.
  EXPECT_TRUE(Near(At(140, 1150), {255, 0, 0}, 0));
  EXPECT_TRUE(Near(At(40.5f, 1100.5f), {255, 0, 0}, 0));
  EXPECT_TRUE(Near(At(239.5f, 1199.5f), {255, 0, 0}, 0));
  EXPECT_TRUE(Near(At(39.5f, 1150), kBlack, 0));
  EXPECT_TRUE(Near(At(240.5f, 1150), kBlack, 0));
  EXPECT_TRUE(Near(At(140, 1200.5f), kBlack, 0));
}

TEST_F(WidgetPicture, RoundedCornersAreLeftTransparentAndEdgesAntialiased) {
  // Rounded: x 280..480, y 1100..1200, radius 40.
  EXPECT_TRUE(Near(At(281, 1199), kBlack, 0)) << "top-left corner";
  EXPECT_TRUE(Near(At(479, 1101), kBlack, 0)) << "bottom-right corner";
  EXPECT_TRUE(Near(At(380, 1150), {0, 255, 0}, 0)) << "middle";
  EXPECT_TRUE(Near(At(281, 1150), {0, 255, 0}, 0)) << "middle of the straight left edge";
  EXPECT_TRUE(Near(At(380, 1199), {0, 255, 0}, 0)) << "middle of the straight top edge";
  // On the arc (45 degrees from the corner centre) coverage is partial: neither black nor full green.
  float d = 40 - 40 / std::sqrt(2.0f);
  Rgb arc = At(280 + d, 1200 - d);
  EXPECT_GT(arc.g, 20);
  EXPECT_LT(arc.g, 235);
}

TEST_F(WidgetPicture, GradientRunsFromColourAtTheBottomToGradientTopAtTheTop) {
  // Gradient: x 520..680, y 1000..1200, blue at the bottom, red at the top.
  Rgb top = At(600, 1198), bottom = At(600, 1002), middle = At(600, 1100);
  EXPECT_GT(top.r, 240);
  EXPECT_LT(top.b, 15);
  EXPECT_GT(bottom.b, 240);
  EXPECT_LT(bottom.r, 15);
  EXPECT_TRUE(Near(middle, {128, 0, 128}, 8));
}

TEST_F(WidgetPicture, AlphaBlendsOverWhatIsBelowAndMultipliesThroughTheSubtree) {
  EXPECT_TRUE(Near(At(140, 1010), {128, 128, 128}, 3)) << "white at alpha 0x80 over black";
  EXPECT_TRUE(Near(At(380, 1010), {128, 0, 0}, 3)) << "red child of a node at alpha 0.5";
}

TEST_F(WidgetPicture, RotationTurnsTheImageAboutItsPivot) {
  // A 200 x 20 bar centred at (140, 800), turned 90 degrees: now 20 wide and 200 tall.
  EXPECT_TRUE(Near(At(140, 880), {255, 255, 0}, 0));
  EXPECT_TRUE(Near(At(140, 720), {255, 255, 0}, 0));
  EXPECT_TRUE(Near(At(140, 800), {255, 255, 0}, 0));
  EXPECT_TRUE(Near(At(220, 800), kBlack, 0)) << "where the bar would be unturned";
  EXPECT_TRUE(Near(At(60, 800), kBlack, 0));
  EXPECT_TRUE(Near(At(140, 905), kBlack, 0));
}

TEST_F(WidgetPicture, FillBarsShowTheirAmountOverTheBackground) {
  // Fill: x 280..680 at 25 %: green up to x 380, blue after.
  EXPECT_TRUE(Near(At(300, 800), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(At(378, 800), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(At(383, 800), {0, 0, 255}, 0));
  EXPECT_TRUE(Near(At(670, 800), {0, 0, 255}, 0));
  // VerticalFill: y 600..760 at 50 %: magenta up to y 680, grey above.
  EXPECT_TRUE(Near(At(60, 620), {255, 0, 255}, 0));
  EXPECT_TRUE(Near(At(60, 677), {255, 0, 255}, 0));
  EXPECT_TRUE(Near(At(60, 683), {0x33, 0x33, 0x33}, 0));

  Find("Fill")->fill->amount = 1;
  Draw();
  EXPECT_TRUE(Near(At(670, 800), {0, 255, 0}, 0)) << "a full bar covers its background";
  Find("Fill")->fill->amount = 0;
  Draw();
  EXPECT_TRUE(Near(At(300, 800), {0, 0, 255}, 0)) << "an empty bar shows only its background";
}

TEST_F(WidgetPicture, TextDrawsInsideItsRectangle) {
  // Text "Hello" centred in x 280..680, y 600..700.
  int inside = CountDiffering(280, 600, 400, 100, kBlack);
  EXPECT_GT(inside, 400) << "glyph pixels";
  EXPECT_LT(inside, 400 * 100 / 2) << "text, not a filled box";
  EXPECT_EQ(CountDiffering(280, 700, 400, 20, kBlack), 0) << "nothing above the rectangle";
  // Centred: ink on both sides of the middle, none at the far ends.
  EXPECT_GT(CountDiffering(380, 600, 100, 100, kBlack), 0);
  EXPECT_GT(CountDiffering(480, 600, 100, 100, kBlack), 0);
  EXPECT_EQ(CountDiffering(280, 600, 40, 100, kBlack), 0);
  EXPECT_EQ(CountDiffering(640, 600, 40, 100, kBlack), 0);
}

TEST_F(WidgetPicture, LineBreakMakesTwoLinesOfInk) {
  // "A\nB" centred vertically in x 170..260, y 560..690: two bands of ink with a gap between them.
  std::vector<int> rows;
  for (int y = 560; y < 690; ++y) rows.push_back(CountDiffering(170, static_cast<float>(y), 90, 1, kBlack));
  int bands = 0;
  bool inInk = false;
  for (int n : rows) {
    if (n > 0 && !inInk) ++bands;
    inInk = n > 0;
  }
  EXPECT_EQ(bands, 2);
}

TEST_F(WidgetPicture, ButtonShowsItsShapeAndLabel) {
  // Button: x 40..240, y 420..500, radius 20, label "OK" in white.
  EXPECT_TRUE(Near(At(50, 460), {0x33, 0x66, 0xff}, 0));
  EXPECT_TRUE(Near(At(41, 499), kBlack, 0)) << "rounded corner";
  EXPECT_GT(CountDiffering(100, 430, 80, 60, {0x33, 0x66, 0xff}), 100) << "label ink";
}

TEST_F(WidgetPicture, ToggleGraphicFollowsTheToggle) {
  engine::Node* toggle = Find("Toggle");
  toggle->toggle->graphic = toggle->Find("Check");
  EXPECT_TRUE(Near(At(330, 445), {0, 255, 0}, 0));
  ASSERT_TRUE(engine::UIEvents::Click(toggle));
  EXPECT_FALSE(toggle->toggle->isOn);
  Draw();
  EXPECT_TRUE(Near(At(330, 445), {0x44, 0x44, 0x44}, 0));
}

TEST_F(WidgetPicture, ScrollViewClipsItsContent) {
  // Scroll: x 400..680, y 420..540; its item hangs 300 tall from 10 below the top, past the bottom.
  EXPECT_TRUE(Near(At(540, 500), {0, 255, 255}, 0));
  EXPECT_TRUE(Near(At(540, 425), {0, 255, 255}, 0));
  EXPECT_TRUE(Near(At(540, 415), kBlack, 0)) << "below the scroll view the item is cut off";
  EXPECT_TRUE(Near(At(540, 300), kBlack, 0));
}

TEST_F(WidgetPicture, GridPlacesCellsFromTheUpperLeft) {
  // Grid: x 40..340, y 200..360; cells 60, spacing 10, padding 10, four columns.
  struct Cell {
    int index;
    float x, y;
    Rgb colour;
  } cells[] = {{0, 80, 320, {255, 0, 0}},
               {1, 150, 320, {0, 255, 0}},
               {3, 290, 320, {255, 255, 0}},
               {4, 80, 250, {255, 0, 255}},
               {5, 150, 250, {0, 255, 255}}};
  for (const Cell& c : cells) EXPECT_TRUE(Near(At(c.x, c.y), c.colour, 0)) << "cell " << c.index;
  EXPECT_TRUE(Near(At(115, 320), kBlack, 0)) << "spacing between cells";
}

TEST_F(WidgetPicture, SpritesAreDrawnTintedAndMissingOnesAsPlainShapes) {
  // Sprite at x 400..480, y 200..280: white upper left, red upper right, green lower left, blue lower right.
  EXPECT_TRUE(Near(At(420, 260), {255, 255, 255}, 4));
  EXPECT_TRUE(Near(At(460, 260), {255, 0, 0}, 4));
  EXPECT_TRUE(Near(At(420, 220), {0, 255, 0}, 4));
  EXPECT_TRUE(Near(At(460, 220), {0, 0, 255}, 4));
  // The same sprite tinted #808080 (y 100..180) is darkened channel by channel.
  EXPECT_TRUE(Near(At(420, 160), {128, 128, 128}, 4));
  EXPECT_TRUE(Near(At(460, 160), {128, 0, 0}, 4));
  // A missing sprite draws its colour.
  EXPECT_TRUE(Near(At(560, 240), {255, 128, 0}, 1));
}

TEST_F(WidgetPicture, ParticlesAppearAroundTheirEmitter) {
  app::ParticleField field;
  for (int i = 0; i < 30; ++i) field.Advance(host->runtime().scenes(), 1.0f / 60);
  EXPECT_NEAR(static_cast<double>(field.Count()), 100.0, 2.0) << "200 per second for half a second";
  Draw(&field);
  // Emitter: x 200..300, y 40..80, particles at rest (speed 0) inside it.
  EXPECT_GT(CountDiffering(190, 30, 120, 60, kBlack), 200);
  EXPECT_EQ(CountDiffering(190, 100, 120, 40, kBlack), 0);
}

TEST_F(WidgetPicture, InactiveAndDestroyedNodesAreNotDrawn) {
  Find("RedBox")->SetActive(false);
  Find("Rounded")->Destroy();
  Draw();
  EXPECT_TRUE(Near(At(140, 1150), kBlack, 0));
  EXPECT_TRUE(Near(At(380, 1150), kBlack, 0));
}

TEST_F(WidgetPicture, LetterBoxCentresTheCanvasInAWiderOutput) {
  MakeTarget(1000, 1280);
  EXPECT_EQ(renderer->viewport().x, 140);
  EXPECT_EQ(renderer->viewport().w, 720);
  Draw();
  const SDL_Color lb = frontend::Renderer::kLetterbox;
  EXPECT_TRUE(Near(AtPixel(10, 640), {lb.r, lb.g, lb.b}, 0));
  EXPECT_TRUE(Near(AtPixel(990, 640), {lb.r, lb.g, lb.b}, 0));
  EXPECT_TRUE(Near(AtPixel(140 + 140, 1280 - 1150), {255, 0, 0}, 0));
}

TEST_F(WidgetPicture, HalfSizeOutputScalesEverything) {
  MakeTarget(360, 640);
  Draw();
  EXPECT_TRUE(Near(AtPixel(70, 640 - 575), {255, 0, 0}, 0)) << "RedBox centre at half scale";
  EXPECT_TRUE(Near(AtPixel(130, 640 - 575), kBlack, 0));
}

TEST(RendererTransform, ChildTransformMatchesTheLayoutOfNestedTurnedAndScaledNodes) {
  testing_support::TestHost host;
  engine::Node* root = host.scene().CreateRoot("Canvas");
  engine::Node* a = root->AddChild("A");
  a->rect.anchoredPosition = {100, -50};
  a->rect.sizeDelta = {300, 200};
  a->rect.pivot = {0.2f, 0.7f};
  a->rotationZ = 30;
  a->localScale = {1.5f, 0.5f};
  engine::Node* b = a->AddChild("B");
  b->rect.anchorMin = {0, 0};
  b->rect.anchorMax = {1, 0.5f};
  b->rect.anchoredPosition = {20, 10};
  b->rotationZ = -75;
  b->localScale = {-1, 2};
  engine::Transform2D t;
  for (engine::Node* n : {root, a, b}) {
    t = frontend::Renderer::ChildTransform(t, *n);
    engine::Transform2D expected = engine::Layout::NodeToCanvas(n);
    EXPECT_NEAR(t.origin.x, expected.origin.x, 1e-3) << n->name;
    EXPECT_NEAR(t.origin.y, expected.origin.y, 1e-3) << n->name;
    EXPECT_NEAR(t.axisX.x, expected.axisX.x, 1e-4) << n->name;
    EXPECT_NEAR(t.axisX.y, expected.axisX.y, 1e-4) << n->name;
    EXPECT_NEAR(t.axisY.x, expected.axisY.x, 1e-4) << n->name;
    EXPECT_NEAR(t.axisY.y, expected.axisY.y, 1e-4) << n->name;
  }
}

}  // namespace
}  // namespace apptest

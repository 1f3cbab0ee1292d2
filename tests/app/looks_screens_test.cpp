// The screens as a player sees them at phone size, measured on the software renderer's picture: the level
// grid centred, each level card telling its state, locked mode cards readable and their threshold in
// stars, the game's bottom labels inside the screen, the board centred, the score dialog's bar and count
// centred with confetti around it, and the options' theme thumbnails named. Pictures: test-output/looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/screens/UITipTheme.h"
#include "game/themes/TileThemeTable.h"
#include "tests/app/LooksFixture.h"

namespace looks {
namespace {

using Screens = LooksFixture;

// The level grid test holds this against the difference of two margins, which is twice the offset
// of the centre, so a row may sit 1 px off. The score test holds it against the centre itself,
// which allows 2 px.
constexpr int kCentreSlackPx = 2;

// The green range keeps out white and pale yellow above it and red below it, and the last term
// asks for a clear gap between red and blue. For example (240, 180, 60) passes, while (200, 150,
// 100) fails because its gap is only 100.
bool Gold(Rgb c) {
  return c.r > 190 && c.g > 130 && c.g < 225 && c.b < 120 && c.r - c.b > 110;
}

// Hue sector (0..5, 60 degrees each) of a clearly coloured pixel, or -1 for greys, darks and pales.
int HueSector(Rgb c) {
  const int mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  // Besides dropping dull pixels, this keeps the divisions below sound: a pixel that passes has mx
  // of at least 110, so mx - mn is at least 49.5 and never zero.
  if (mx < 110 || mx - mn < 0.45 * mx) return -1;
  double h = 0;
  const double d = mx - mn;
  // Adding 6 before the fmod keeps reds that lean to blue from going negative. (255, 0, 60) gives
  // -0.24, then 5.76, sector 5; (255, 128, 0) gives 6.5, then 0.5, sector 0.
  if (mx == c.r)
    h = std::fmod((c.g - c.b) / d + 6, 6);
  else if (mx == c.g)
    h = (c.b - c.r) / d + 2;
  else
    h = (c.r - c.g) / d + 4;
  // The cast cuts the fraction off, so a hue on a border belongs to the higher sector: pure blue
  // gives exactly 4 and lands in sector 4.
  return static_cast<int>(h) % 6;
}

TEST_F(Screens, TheLevelGridIsCentredOnTheScreen) {
  OpenLevels(1);
  Draw("levels");
  // The level number only serves to find the height of a row; the measurement then covers every
  // card on that height.
  for (int level : {1, 17}) {
    const Box card = ScreenBox("Canvas/UILevel/View/Row/Page0/Level" + std::to_string(level));
    const int y = static_cast<int>(card.CentreY());
    // A strip one pixel high across the whole screen, compared with its own pixel at x = 1, so a
    // background that changes from top to bottom does not count as ink. The box ends are the outer
    // edges of the row: x 40..680 leaves 40 px on both sides.
    const Box row = InkBox({0, y, 720, y + 1}, At(1, y), 1.5);
    ASSERT_FALSE(row.Empty()) << "level " << level;
    const int left = row.x0, right = 720 - row.x1;
    std::printf("level grid, row of level %d: %d px left, %d right\n", level, left, right);
    EXPECT_LE(std::abs(left - right), kCentreSlackPx)
        << "row of level " << level << ": " << left << " px free on the left, " << right << " on the right";
  }
}

TEST_F(Screens, EachLevelCardShowsItsStateWithAClearMark) {
  auto* progress = DataGameProgress::Instance();
  // The progress is written before the level screen is opened, so the cards have these states to
  // show from the start.
  progress->SetGameModeLevelState("Adorable", 1, Define::LevelState::isFinish);
  progress->OpenNextLevel("Adorable", 1);
  OpenLevels(1);
  Draw("levels-states");
  struct Case {
    int level;
    const char* state;
    bool marked;  // a won level and the next to play carry a mark; a later open level does not
  };
  for (const Case& c :
       {Case{1, "won", true}, Case{2, "next to play", true}, Case{3, "not played yet", false}}) {
    const Box card = ScreenBox("Canvas/UILevel/View/Row/Page0/Level" + std::to_string(c.level));
    // The height places the band below: a card from y 200 to 300 is searched from y 262 to 294,
    // which leaves out the upper part with the number and the bottom rim.
    const int h = card.y1 - card.y0;
    // The reference colour comes from the card itself, so a card whose whole face has another
    // colour for its state does not pass as marked; the mark has to stand out from its own card.
    const Rgb base = At(card.x0 + 12, static_cast<int>(card.CentreY()));
    // The band under the number, where the card says what it is.
    const Box band{card.x0 + 12, card.y0 + h * 62 / 100, card.x1 - 12, card.y1 - 6};
    const int mark = CountContrasting(band, base, 3.0);
    std::printf("level %d (%s): mark of %d px at 3:1\n", c.level, c.state, mark);
    // The two limits lie far apart on purpose: a mark needs 500 px, while an unmarked card may
    // still have a few stray contrasting pixels, up to 49.
    if (c.marked)
      EXPECT_GE(mark, 500) << "level " << c.level << " (" << c.state << "): " << mark
                           << " px of its mark stand out 3:1 from the card";
    else
      EXPECT_LT(mark, 50) << "level " << c.level << " (" << c.state << ") looks like the next to play";
  }
}

TEST_F(Screens, ALockedModeCardIsReadableAndCountsItsThresholdInStars) {
  OpenModes();
  Draw("modes");
  const std::string card = "Canvas/UIMenu/View/Row/Page0/Mode6";
  // This stops the test at once if the mode is not locked at this threshold, since the
  // measurements below read nodes under Lock.
  ASSERT_EQ(Text(card + "/Lock/ToUnlock"), "150 to unlock");
  const Box box = ScreenBox(card);
  const Box title = ScreenBox(card + "/Lock/Title");
  const Rgb back = At(box.x0 + 12, static_cast<int>(title.CentreY()));
  // 1 is the lowest contrast two colours can have. The best pixel is kept, not an average, because
  // the smoothed edges of the letters blend into the card and would pull an average down.
  double best = 1;
  for (int y = title.y0; y < title.y1; ++y)
    for (int x = title.x0; x < title.x1; ++x) best = std::max(best, Contrast(At(x, y), back));
  std::printf("locked mode title: contrast %.2f:1 with its card\n", best);
  EXPECT_GE(best, 4.5) << "title of a locked mode against its card";

  // A star drawn as a filled shape (not the thin strokes of the gold text) on the threshold's row.
  const Box row = ScreenBox(card + "/Lock/ToUnlock");
  // Counts positions of an 8 x 8 window that is gold throughout, not stars: a 10 x 10 gold square
  // well inside the area already gives 9. The height comes from the threshold text but the width
  // from the whole card, so a star beside the text is found.
  int solid = 0;
  for (int y = row.y0; y + 8 < row.y1; ++y)
    for (int x = box.x0; x + 8 < box.x1; ++x) {
      // The flag also ends both inner loops at the first pixel that is not gold, which keeps the
      // search over the card cheap.
      bool all = true;
      for (int dy = 0; dy < 8 && all; ++dy)
        for (int dx = 0; dx < 8 && all; ++dx) all = Gold(At(x + dx, y + dy));
      solid += all;
    }
  EXPECT_GT(solid, 0) << "no star next to \"150 to unlock\"";
}

TEST_F(Screens, TheBottomButtonLabelsLieInsideTheScreenWithAMargin) {
  OpenLevel(1, 1);
  Draw("game-bottom");
  for (const char* button : {"BtnUndo", "BtnHint", "BtnShuffle", "BtnMenu"}) {
    const std::string path = std::string("Canvas/UIGame/BottomBar/") + button;
    const Box label = ScreenBox(path + "/Label"), pill = ScreenBox(path + "/Pill");
    // The area starts below the pill, so the pill's own edge is not taken for text, and runs to
    // the screen's last row instead of the label's end, so letters reaching below their box are
    // measured too.
    const Box area{label.x0, std::max(label.y0, pill.y1 + 1), label.x1, 1280};
    const Box ink = InkBox(area, At(2, 1279), 2.5);
    ASSERT_FALSE(ink.Empty()) << button;
    std::printf("%s label: x %d..%d, %d px above the bottom\n", button, ink.x0, ink.x1, 1280 - ink.y1);
    // The end of the ink box is exclusive: ink.y1 = 1270 means the last inked row is 1269 and
    // leaves exactly the 10 px required.
    EXPECT_GE(1280 - ink.y1, 10) << button << ": label ends " << 1280 - ink.y1 << " px above the bottom";
    EXPECT_GE(ink.x0, 10) << button;
    EXPECT_LE(ink.x1, 710) << button;
  }
}

TEST_F(Screens, TheBoardIsCentredBetweenTheHeaderAndTheBottomBar) {
  OpenLevel(1, 1);
  struct Case {
    int mode, level;
  };
  for (const Case& c : {Case{5, 30}, Case{20, 60}, Case{1, 1}}) {
    game->RecycleAllMj();
    game->SetSession(PlaySession{Define::GameMode::normal,
                                 DataGameProgress::Instance()->GetAllDataGameModeList()[c.mode - 1], c.level,
                                 std::nullopt});
    game->StartNewGame();
    host.RunSeconds(3);
    const std::string what = std::to_string(c.mode) + ":" + std::to_string(c.level);
    Draw("game-" + std::to_string(c.mode) + "-" + std::to_string(c.level));
    // The board area: under the 110-unit header, above the 150-unit bottom bar.
    Box board{720, 1130, 0, 110};
    for (int y = 110; y < 1130; ++y) {
      const Box row = InkBox({0, y, 720, y + 1}, At(0, y), 1.3);
      if (row.Empty()) continue;
      board = {std::min(board.x0, row.x0), std::min(board.y0, y), std::max(board.x1, row.x1), y + 1};
    }
    ASSERT_FALSE(board.Empty()) << what;
    const int left = board.x0, right = 720 - board.x1, top = board.y0 - 110, bottom = 1130 - board.y1;
    std::printf("board %s: %d px left, %d right, %d above, %d below\n", what.c_str(), left, right, top,
                bottom);
    EXPECT_LE(std::abs(left - right), 3) << what << ": " << left << " left, " << right << " right";
    EXPECT_LE(std::abs(top - bottom), 4) << what << ": " << top << " above, " << bottom << " below";
  }
}

class ScoreScreen : public LooksFixture {
 protected:
  void SetUp() override {
    OpenLevel(1, 1);
    PlayToWin();
    // A fatal failure here keeps the test bodies from running, so they can rely on the score
    // dialog being open. The extra second after the button shows gives the dialog time to settle.
    ASSERT_TRUE(host.RunUntil([&] { return Shown("Canvas/UITipScore/Panel/BtnNext"); }, 600));
    host.RunSeconds(1);
  }
};

TEST_F(ScoreScreen, TheStarBarAndItsCountAreCentredInThePanel) {
  Draw("score");
  const Box panel = ScreenBox("Canvas/UITipScore/Panel");
  const Box caption = ScreenBox("Canvas/UITipScore/Panel/Caption");
  const Box rest = ScreenBox("Canvas/UITipScore/Panel/Rest");
  // Between the caption and the crown line: the bar's track and the "1/60" count.
  const int y0 = caption.y1, y1 = rest.y0;
  // The scan needs at least one row between the two texts; with none, the group box below would
  // keep its inside-out start values.
  ASSERT_LT(y0, y1);
  Box group{panel.x1, y1, panel.x0, y0};
  for (int y = y0; y < y1; ++y) {
    // The scan begins 40 px inside the panel, which leaves out its border, and the reference pixel
    // lies 20 px inside on the same row, outside the scanned part.
    const Box row = InkBox({panel.x0 + 40, y, panel.x1 - 40, y + 1}, At(panel.x0 + 20, y), 1.25);
    if (row.Empty()) continue;
    group = {std::min(group.x0, row.x0), std::min(group.y0, y), std::max(group.x1, row.x1), y + 1};
  }
  ASSERT_FALSE(group.Empty());
  std::printf("score bar and count: x %d..%d, centre %.1f (panel %.1f)\n", group.x0, group.x1,
              group.CentreX(), panel.CentreX());
  EXPECT_NEAR(group.CentreX(), panel.CentreX(), kCentreSlackPx)
      << "bar and count span " << group.x0 << ".." << group.x1 << " in a panel centred at "
      << panel.CentreX();
}

TEST_F(ScoreScreen, ConfettiOfSeveralColoursAndVisibleSizeSurroundsThePanel) {
  Draw("score-confetti", 1.2f);
  const Box panel = ScreenBox("Canvas/UITipScore/Panel");
  std::array<int, 6> sectors{};
  int coloured = 0;
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x) {
      // The panel is left out because its own bar, texts and buttons are coloured and would pass
      // for confetti.
      if (x >= panel.x0 && x < panel.x1 && y >= panel.y0 && y < panel.y1) continue;
      const int s = HueSector(At(x, y));
      if (s < 0) continue;
      ++sectors[static_cast<size_t>(s)];
      ++coloured;
    }
  // A hue counts from 150 px on, so a few blended edge pixels do not add one. Sectors of {900, 40,
  // 2000, 150, 0, 0} give 3 hues, but their 3090 px would still miss the total asked for below.
  const int hues =
      static_cast<int>(std::count_if(sectors.begin(), sectors.end(), [](int n) { return n >= 150; }));
  std::printf("confetti: %d hues, %d px outside the panel\n", hues, coloured);
  EXPECT_GE(hues, 3) << "colours of the confetti outside the panel";
  EXPECT_GE(coloured, 4000) << "pixels of confetti outside the panel";
}

TEST_F(Screens, TheThemeThumbnailsOfBothThemeDialogsAreNamedClearOfTheirButton) {
  PastLoginGift();
  struct Case {
    const char* dialog;
    const char* button;  // the dialog's button under the row of thumbnails
  };
  for (const Case& c : {Case{"UIOption", "BtnDone"}, Case{"UITipTheme", "BtnOk"}}) {
    if (std::string(c.dialog) == "UIOption") {
      Click("Canvas/UIHome/BtnOption");
    } else {
      // This depends on the order of the cases: the options dialog is still open from the first
      // one and has to be closed before the theme dialog is shown.
      Click("Canvas/UIOption/Panel/BtnDone");
      host.RunSeconds(0.8);
      for (UITipTheme* t : host.runtime().scenes().FindObjectsOfType<UITipTheme>(true)) t->Show(false);
    }
    host.RunSeconds(0.8);
    Draw(std::string("names-") + c.dialog);
    const std::string panelPath = std::string("Canvas/") + c.dialog + "/Panel";
    const Box panel = ScreenBox(panelPath), button = ScreenBox(panelPath + "/" + c.button);
    for (int n = 1; n <= TileThemeTable::kCount; ++n) {
      const std::string entry = panelPath + "/Theme" + std::to_string(n);
      EXPECT_EQ(Text(entry + "/Name"), std::string(TileThemeTable::kThemes[n - 1].title)) << entry;
      const Box preview = ScreenBox(entry + "/Preview"), whole = ScreenBox(entry);
      // Only the strip between thumbnail and button is searched, so a name drawn over either of
      // them finds no pixels here and fails the count.
      const Box under{whole.x0, preview.y1 + 2, whole.x1, button.y0 - 2};
      const Rgb back = At(panel.x0 + 16, under.y0);
      const int ink = CountContrasting(under, back, 4.5);
      std::printf("%s, theme %d thumbnail: %d px of name at 4.5:1\n", c.dialog, n, ink);
      EXPECT_GE(ink, 80) << entry << ": " << ink << " px of a readable name under the thumbnail";
      const Box name = InkBox(under, back, 4.5);
      // The strip itself ends 2 px above the button, so a name running behind the button reaches
      // that end and fails; a passing one leaves at least two clear rows in the strip.
      EXPECT_LE(name.y1, button.y0 - 4) << entry << ": the name runs into " << c.button;
    }
  }
}

}  // namespace
}  // namespace looks

// The rate prompt the ads demo photographs, at phone size: its title reads in full, clear of the close
// button in the panel's corner. Picture: test-output/looks/rate-prompt.png.
#include <gtest/gtest.h>

#include "game/screens/UIControl.h"
#include "tests/app/LooksFixture.h"

namespace looks {
namespace {

using RatePrompt = LooksFixture;

TEST_F(RatePrompt, TheTitleEndsClearOfTheCloseButton) {
  PastLoginGift();
  UIControl::gUIControl->ShowTipRate();
  host.RunSeconds(1);
  Draw("rate-prompt");
  const Box panel = ScreenBox("Canvas/UITipRate/Panel"), title = ScreenBox("Canvas/UITipRate/Panel/Title"),
            close = ScreenBox("Canvas/UITipRate/Panel/BtnClose");
  ASSERT_FALSE(title.Empty());
  ASSERT_FALSE(close.Empty());
  // The title's ink left of the button: text that runs on under it reaches the button's edge.
  const Box row{panel.x0 + 1, title.y0, close.x0, title.y1};
  const Box ink = InkBox(row, At(panel.x0 + 20, title.CentreY()), 4.5);
  ASSERT_FALSE(ink.Empty()) << "no readable title";
  EXPECT_LE(ink.x1, close.x0 - 8) << "the title runs into the close button";
  // Centred in the panel, as the other dialogs' titles are.
  EXPECT_NEAR(ink.CentreX(), panel.CentreX(), 4);
}

}  // namespace
}  // namespace looks

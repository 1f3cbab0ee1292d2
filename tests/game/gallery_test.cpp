// The developer gallery built from the real templates: buttons open and close its dialogs, the float
// tip is made and destroyed, its jump reaches the paged list, and the back key walks back.
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "game/screens/UIControl.h"
#include "game/ui/ScrollRect.h"
#include "game/ui/UIScrollRectController.h"
#include "game/ui/gallery/GalleryDialogs.h"
#include "game/ui/gallery/GalleryScene.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;

namespace {
// Builds the gallery scene afresh for each test and lets one second pass, so every test starts
// with the menu open. Tests then act through clicks, drags and the back key, and look nodes up by
// path.
class Gallery : public ::testing::Test {
 protected:
  Gallery() : host(0.02) {
    BuildGalleryScene(host.scene());
    host.RunSeconds(1);
  }
  // False both for a node that is missing and for one that is inactive. Tests that care about
  // destruction look for the component type instead.
  bool Shown(const char* path) {
    engine::Node* n = host.Find(path);
    return n && n->activeInHierarchy();
  }
  TestHost host;
};
}  // namespace

TEST_F(Gallery, BuildsFromTheTemplatesWithoutErrors) {
  EXPECT_EQ(host.CountLog("", engine::LogLevel::Error), 0);
  EXPECT_TRUE(Shown("Canvas/UIGallery"));
  EXPECT_FALSE(Shown("Canvas/UIGalleryPages"));
  EXPECT_FALSE(Shown("Canvas/UIGalleryTip"));
  EXPECT_EQ(UIControl::gUIControl->mCurrentTopDialog->ToString(), "UIGallery (UIGallery)");
}

TEST_F(Gallery, TipOpensOverTheMenuAndClosesByItsButton) {
  ASSERT_TRUE(host.Click("Canvas/UIGallery/Menu/BtnTip"));
  // Time for the opening animation to finish before the next click.
  host.RunSeconds(1);
  EXPECT_TRUE(Shown("Canvas/UIGalleryTip"));
  EXPECT_TRUE(Shown("Canvas/UIGallery"));
  ASSERT_TRUE(host.Click("Canvas/UIGalleryTip/Panel/BtnClose"));
  host.RunSeconds(1);
  EXPECT_FALSE(Shown("Canvas/UIGalleryTip"));
  EXPECT_TRUE(Shown("Canvas/UIGallery"));
}

TEST_F(Gallery, FloatTipIsMadeOnceAndDestroyedByTheBackKey) {
  ASSERT_TRUE(host.Click("Canvas/UIGallery/Menu/BtnFloat"));
  // The second click must find the float made by the first instead of making another.
  ASSERT_TRUE(host.Click("Canvas/UIGallery/Menu/BtnFloat"));
  host.RunSeconds(1);
  auto floats = host.runtime().scenes().FindObjectsOfType<UIGalleryFloat>();
  ASSERT_EQ(floats.size(), 1u);
  // Logged when a float is shown over the menu, so a single line means that it was shown once.
  EXPECT_EQ(host.CountLog("UIControl.gUIControl.mCurrentTopDialog = UIGallery (UIGallery)"), 1);
  host.PressBack();
  host.RunSeconds(1);
  EXPECT_TRUE(host.runtime().scenes().FindObjectsOfType<UIGalleryFloat>().empty());
  EXPECT_TRUE(Shown("Canvas/UIGallery"));  // the press was the float's
}

TEST_F(Gallery, FloatJumpShowsThePagesAndBackReturnsToTheMenu) {
  ASSERT_TRUE(host.Click("Canvas/UIGallery/Menu/BtnFloat"));
  host.RunSeconds(1);
  ASSERT_TRUE(host.Click("Canvas/UIGalleryFloat/Panel/BtnJump"));
  // By now the jump has to have destroyed the float, hidden the menu and shown the first page.
  host.RunSeconds(1.5);
  EXPECT_TRUE(Shown("Canvas/UIGalleryPages"));
  EXPECT_FALSE(Shown("Canvas/UIGallery"));
  EXPECT_TRUE(host.runtime().scenes().FindObjectsOfType<UIGalleryFloat>().empty());
  EXPECT_TRUE(Shown("Canvas/UIGalleryPages/Title0"));
  EXPECT_FALSE(Shown("Canvas/UIGalleryPages/Title1"));

  // Swipe to the second page.
  engine::Node* view = host.Find("Canvas/UIGalleryPages/View");
  view->scrollRect->onBeginDrag({500, 600});
  // A one-unit move starts the drag, and the real movement of 200 to the left follows in a later
  // frame. The small vertical drift of 5 must not disturb the horizontal swipe.
  view->scrollRect->onDrag({499, 600});
  host.RunFrames(1);
  view->scrollRect->onDrag({300, 605});
  host.RunFrames(1);
  view->scrollRect->onEndDrag({300, 605});
  // Leaves time after the release for the list to settle on a page.
  host.RunSeconds(0.5);
  // The index counts from zero, so 1 is the second page, the one with Title1.
  EXPECT_EQ(view->GetComponent<UIScrollRectController>()->currentPagePositionsIndex, 1);
  EXPECT_TRUE(Shown("Canvas/UIGalleryPages/Title1"));

  // On the pages the back key closes the whole dialog, whichever page is current, and the menu is
  // shown again.
  host.PressBack();
  host.RunSeconds(1);
  EXPECT_FALSE(Shown("Canvas/UIGalleryPages"));
  EXPECT_TRUE(Shown("Canvas/UIGallery"));
}

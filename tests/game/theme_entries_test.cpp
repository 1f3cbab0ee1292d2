// The theme entries of the options and theme dialogs, built from the theme table: one per theme in a row,
// each showing its own preview; a click on the theme dialog stores the theme, marks only it and redraws
// the options' shown preview.
#include <string>

#include "game/screens/UIOption.h"
#include "game/screens/UITipTheme.h"
#include "game/themes/TileThemeTable.h"
#include "tests/game/ScreensFixture.h"

namespace {

class ThemeEntries : public ScreensFixture {
 protected:
  static std::string Entry(const std::string& dialog, int n) {
    return "Canvas/" + dialog + "/Panel/Theme" + std::to_string(n);
  }
};

TEST_F(ThemeEntries, BothDialogsShowOneEntryPerThemeInARowWithItsPreview) {
  for (const std::string dialog : {"UIOption", "UITipTheme"}) {
    SCOPED_TRACE(dialog);
    float lastX = -1e9f;
    for (int n = 1; n <= TileThemeTable::kCount; ++n) {
      engine::Node* preview = host.Find(Entry(dialog, n) + "/Preview");
      ASSERT_NE(preview, nullptr) << n;
      ASSERT_TRUE(preview->image);
      EXPECT_EQ(preview->image->sprite, "previews/" + std::string(TileThemeTable::kThemes[n - 1].folder));
      engine::Node* entry = host.Find(Entry(dialog, n));
      EXPECT_GT(entry->rect.anchoredPosition.x, lastX) << n;
      lastX = entry->rect.anchoredPosition.x;
    }
    EXPECT_EQ(host.Find(Entry(dialog, TileThemeTable::kCount + 1)), nullptr);
  }
}

TEST_F(ThemeEntries, AClickOnTheThemeDialogStoresTheThemeAndMarksOnlyIt) {
  PastLoginGift();
  UITipTheme* tip = nullptr;
  for (UITipTheme* t : host.runtime().scenes().FindObjectsOfType<UITipTheme>(true)) tip = t;
  ASSERT_NE(tip, nullptr);
  tip->Show(false);
  host.RunSeconds(0.5);
  for (int chosen : {TileThemeTable::kCount, 1}) {
    SCOPED_TRACE(chosen);
    Click(Entry("UITipTheme", chosen));
    EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Theme, chosen);
    for (int n = 1; n <= TileThemeTable::kCount; ++n)
      EXPECT_EQ(Shown(Entry("UITipTheme", n) + "/Mark"), n == chosen) << n;
    EXPECT_EQ(host.Find("Canvas/UIOption/Panel/ThemeShown")->image->sprite,
              "previews/" + std::string(TileThemeTable::kThemes[chosen - 1].folder));
  }
}

}  // namespace

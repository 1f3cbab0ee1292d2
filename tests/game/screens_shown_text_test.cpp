// Stored text put on screen: a huge mode name or quest title read from the records is shown cut, with an
// ellipsis, on the mode card, the level screen, the board's title, the banners and the achievement
// cells and tip, while the record keeps it whole; and the cut itself over a table of texts.
#include <string>

#include "game/progress/DataGameAchievement.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIAchievementItem.h"
#include "game/screens/UITipAchievement.h"
#include "game/screens/UITipTopNewAchievement.h"
#include "game/ui/ShownText.h"
#include "tests/game/ScreensFixture.h"

namespace {

const std::string kEllipsis = "\u2026";

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A 10 MB name as a damaged or hostile record could hold it.
std::string Huge(const std::string& start) {
  return start + std::string(10u << 20, 'x');
}

class StoredTextShown : public ScreensFixture {
 protected:
  std::string TextOf(const engine::Ref<engine::Node>& n) { return n && n->text ? n->text->text : "<none>"; }
  // Cut to at most `limit` code points, starting as the stored text does and ending in the ellipsis.
  void ExpectCut(const std::string& shown, const std::string& start, std::size_t limit,
                 const std::string& after = "") {
    EXPECT_EQ(shown.rfind(start + "x", 0), 0u) << shown.substr(0, 80);
    EXPECT_TRUE(EndsWith(shown, kEllipsis + after)) << shown.substr(0, 80);
    EXPECT_LE(CodePoints(shown), limit + CodePoints(after));
  }
};

}  // namespace

TEST_F(StoredTextShown, AHugeModeNameIsCutOnItsCardTheLevelScreenTheBoardAndTheBanner) {
  const std::string name = Huge("Moonlit ");
  DataGameModeSave* mode = DataGameProgress::Instance()->GetAllDataGameModeList().at(0);
  mode->gameModeName = name;
  OpenLevel(1, 1);
  const std::size_t limit = ShownText::kName;
  ExpectCut(Text("Canvas/UIMenu/View/Row/Page0/Mode1/Normal/Title"), "Moonlit ", limit);
  ExpectCut(Text("Canvas/UIMenu/View/Row/Page0/Mode1/Lock/Title"), "Moonlit ", limit);
  ExpectCut(Text("Canvas/UILevel/Header/Title"), "Moonlit ", limit);
  ExpectCut(TextOf(game->uiTitle), "Moonlit ", limit, "  1");  // the level number stays in sight
  ExpectCut(TextOf(game->mTopCaption), "Moonlit ", limit, "  1");
  control->uiTipTop->SetDesc(name);
  ExpectCut(TextOf(control->uiTipTop->mDesc), "Moonlit ", limit, "! Open Up!");
  // The record keeps its name whole: it is the key its levels are found by.
  EXPECT_EQ(mode->gameModeName.size(), name.size());
  EXPECT_EQ(DataGameProgress::Instance()->GetGameModeData(name), mode);
}

TEST_F(StoredTextShown, AHugeQuestTitleIsCutOnItsCellItsTipAndTheNewQuestBanner) {
  DataGameAchievementSave* quest = DataGameAchievement::Instance()->GetAllLevelAchievement().at(0);
  const std::string title = Huge("Titan ");
  quest->title = title;
  quest->desc = Huge("Finish ");
  PastLoginGift();
  Click("Canvas/UIHome/BtnTrophy");
  host.RunSeconds(0.8);
  UIAchievementItem* cell = nullptr;
  for (UIAchievementItem* item : control->uiAchievement->uiAchievementItemList)
    if (item->GetGameAchievement() == quest) cell = item;
  ASSERT_NE(cell, nullptr);
  ExpectCut(TextOf(cell->mTitle), "Titan ", ShownText::kName);
  ExpectCut(TextOf(cell->mDesc), "Finish ", ShownText::kSentence);
  cell->OnTipClick();
  host.RunSeconds(0.4);
  ExpectCut(TextOf(control->uiTipAchievement->mTitle), "Titan ", ShownText::kName);
  EXPECT_EQ(TextOf(control->uiTipAchievement->mDesc),
            "Complete quest and get " + std::to_string(quest->rewardAmount) + " hints!");
  control->uiTipTopNewAchievement->SetDesc(title);
  ExpectCut(TextOf(control->uiTipTopNewAchievement->mAchievementName), "Titan ", ShownText::kName);
  EXPECT_EQ(quest->title, title);
}

TEST(ShownTextCut, KeepsShortTextAndCutsLongTextAtACodePoint) {
  const std::string e = kEllipsis;
  const std::string thirtyOne(31, 'a');
  struct Case {
    const char* name;
    std::string stored;
    std::string shown;
  } cases[] = {
      {"empty", "", ""},
      {"a mode name", "Adorable", "Adorable"},
      {"exactly the limit", thirtyOne + "b", thirtyOne + "b"},
      {"one over", thirtyOne + "bc", thirtyOne + e},
      {"two-byte letters", Repeat("\u00e9", 40), Repeat("\u00e9", 31) + e},
      {"three-byte letters that fit", Repeat("\u4e2d", 32), Repeat("\u4e2d", 32)},
      {"a four-byte sign at the cut", thirtyOne + "\U0001F004\U0001F004", thirtyOne + e},
      {"a four-byte sign that fits", thirtyOne + "\U0001F004", thirtyOne + "\U0001F004"},
      {"ten megabytes", std::string(10u << 20, 'z'), std::string(31, 'z') + e},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownText::Cut(c.stored), c.shown);
  }
  EXPECT_EQ(ShownText::Cut("Adorable", 4), "Ado" + e);
  EXPECT_EQ(ShownText::Cut("Adorable", 0), "");
}

TEST(ShownTextCut, BytesThatAreNotUtf8StayBounded) {
  // Continuation bytes with no lead byte, 10 MB of them: each stray byte counts as a sign of its own.
  const std::string shown = ShownText::Cut(std::string(10u << 20, '\x80'));
  EXPECT_LE(shown.size(), 4 * ShownText::kName);
  EXPECT_TRUE(EndsWith(shown, kEllipsis));
  // A lead byte whose sequence is cut short in the record is kept as it stands, never split further.
  const std::string broken = std::string(31, 'a') + "\xE2\x82" + "tail";
  EXPECT_EQ(ShownText::Cut(broken), std::string(31, 'a') + kEllipsis);
}

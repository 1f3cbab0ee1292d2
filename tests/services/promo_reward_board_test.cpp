// The reward board: its saved records (exact JSON), the fill from the catalogue on a first and a later
// run, icons that arrive late, install states, claims, and a saved value that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/core/GameSaveData.h"
#include "services/promo/AdRewardBoard.h"
#include "tests/services/promo_support.h"

using nlohmann::json;
using promo_test::App;
using VantorSDK::AdRewardBoard;
using VantorSDK::AdRewardSave;
using VantorSDK::AssetDownloader;
using VantorSDK::GameSaveData;

namespace {

// The fixture's helpers give two views of the board: the text it has saved and the list it offers.
// A record can be missing from the offered list and still be present in the saved text, so the
// tests check both.
struct BoardTest : promo_test::CatalogueFixture {
  // The files are put on the local server before the configuration is returned, so a later Read
  // can fetch them. Only com.a gets an icon, tied to it by the third field of the icon entry;
  // com.b shows what a record looks like without one. Rewards 3 and 5 differ so that the two
  // records can't be confused.
  json TwoApps() {
    Pic("a.png");
    Pic("b.png");
    Icon("ia.png");
    return {{"show", "true"},
            {"icon", {"ia.png,1,com.a"}},
            {"app", {App("com.a", {"a.png"}, 1, 3), App("com.b", {"b.png"}, 1, 5)}}};
  }
  // The raw text under the board's key, so a change in memory that was not written shows up as a
  // difference.
  std::string Saved() { return GameSaveData::Instance()->GetData(AdRewardBoard::kSaveKey); }
  // Goes through GetAdRewardList, which leaves out records already rewarded; adRewardSave still
  // holds them.
  std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    for (const AdRewardSave& record : AdRewardBoard::Instance()->GetAdRewardList())
      ids.push_back(record.appId);
    return ids;
  }
  // The cache path is derived from the full address, so the address here must be built just as
  // ReadText passes it to Init.
  std::string IconPath() const { return AssetDownloader::CacheFilePath(Base() + "/icon/ia.png"); }
};

TEST_F(BoardTest, AFirstRunSavesOneRecordPerAppInCatalogueOrder) {
  // Must be set before Read, because the state is chosen when a record is created: com.b is
  // installed and gets 2, com.a is not and gets 1.
  VantorSDK::VantorUtils::allInstalledPackages = {"com.b"};
  ASSERT_TRUE(Read(TwoApps()));
  AdRewardBoard* board = AdRewardBoard::Instance();
  ASSERT_TRUE(board->inited());
  // The whole text is compared, so field order counts too. The catalogue's address gains the two
  // utm parameters, and com.b, having no icon, is saved with an empty string and not without the
  // field.
  EXPECT_EQ(
      Saved(),
      "[{\"appId\":\"com.a\",\"state\":1,\"version\":\"1.0\",\"title\":\"Title com.a\",\"desc\":\"Desc "
      "com.a\","
      "\"url\":\"market://details?id=com.a&utm_source=com.mirelo.mahjong&utm_campaign=more\",\"icon\":\"" +
          IconPath() +
          "\",\"reward\":3},"
          "{\"appId\":\"com.b\",\"state\":2,\"version\":\"1.0\",\"title\":\"Title com.b\",\"desc\":\"Desc "
          "com.b\","
          "\"url\":\"market://"
          "details?id=com.b&utm_source=com.mirelo.mahjong&utm_campaign=more\",\"icon\":\"\","
          "\"reward\":5}]");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"com.a", "com.b"}));
}

TEST_F(BoardTest, ALaterRunPutsANewAppFirstAndKeepsTheOldRecordsButTheirIcon) {
  AdRewardSave old;
  old.appId = "com.a";
  old.state = AdRewardSave::APP_STATE_INSTALLED;
  old.title = "Old title";
  old.icon = "/gone/icon";
  // Only com.a is saved beforehand, which makes it the known app and com.b the new one in the
  // coming fill.
  GameSaveData::Instance()->Save(AdRewardBoard::kSaveKey, std::vector<AdRewardSave>{old});
  // The restart makes the board load the list just saved. The selfAd pointer is fetched again for
  // the new run, since Read works through it.
  host.Restart();
  selfAd = VantorSDK::SelfAd::Instance();
  ASSERT_TRUE(Read(TwoApps()));
  const auto& list = *AdRewardBoard::Instance()->adRewardSave;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].appId, "com.b");
  EXPECT_EQ(list[0].state, AdRewardSave::APP_STATE_NOT_INTALL);
  EXPECT_EQ(list[1].appId, "com.a");
  EXPECT_EQ(list[1].state, AdRewardSave::APP_STATE_INSTALLED);
  // The old record wins over the catalogue, which says "Title com.a". Only the icon is renewed,
  // from /gone/icon to the present cache path.
  EXPECT_EQ(list[1].title, "Old title");
  EXPECT_EQ(list[1].icon, IconPath());
}

TEST_F(BoardTest, AnIconThatArrivesAfterTheFillReachesItsRecord) {
  server.FailPath("/selfad/icon/ia.png", 500, 2);  // both attempts of the first fetch fail
  ASSERT_TRUE(Read(TwoApps()));
  ASSERT_TRUE(AdRewardBoard::Instance()->inited());
  // A failed icon does not hold up the fill: the board is ready and the record has an empty icon.
  EXPECT_EQ(AdRewardBoard::Instance()->adRewardSave->at(0).icon, "");
  // The two planned failures are used up, so this third request is answered.
  selfAd->selfAdIconList.at(0)->FetchPicture();
  // No configuration is read here, so WaitIdle gets no request count to wait for and looks only at
  // the downloads and the fill.
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(AdRewardBoard::Instance()->adRewardSave->at(0).icon, IconPath());
  EXPECT_NE(Saved().find(IconPath()), std::string::npos);  // saved at once
}

TEST_F(BoardTest, ARewardGivenFromStateOneLeavesTheListAndIsGivenOnce) {
  ASSERT_TRUE(Read(TwoApps()));
  AdRewardBoard* board = AdRewardBoard::Instance();
  // State 1 means not installed, so a claim does not depend on the app being installed.
  EXPECT_TRUE(board->SetRewardGot("com.a"));
  // The record is kept with state 3 and only hidden from the list. Removing it would lose the mark
  // that refuses the second claim below, and a later fill would take com.a for a new app.
  EXPECT_EQ(board->adRewardSave->at(0).state, AdRewardSave::APP_STATE_REWARED);
  EXPECT_EQ(Listed(), std::vector<std::string>{"com.b"});
  EXPECT_NE(Saved().find("{\"appId\":\"com.a\",\"state\":3,"), std::string::npos);
  EXPECT_FALSE(board->SetRewardGot("com.a"));
  EXPECT_FALSE(board->SetRewardGot("com.unknown"));
}

TEST_F(BoardTest, TheListIsEmptyAndClaimsAreRefusedBeforeTheFill) {
  json conf = TwoApps();
  server.SetFile("/selfad/conf.json", conf.dump(), "application/json");
  // Init is called directly because Read returns only after the fill has ended, and this test
  // needs the moment between the catalogue being ready and the board being ready.
  selfAd->Init(Base() + "/conf.json", Base() + "/icon/", Base() + "/pic/");
  AdRewardBoard* board = AdRewardBoard::Instance();
  ASSERT_TRUE(services_test::RunUntilReal(host, [&] { return selfAd->inited(); }));
  EXPECT_FALSE(board->inited());
  EXPECT_TRUE(board->GetAdRewardList().empty());
  ASSERT_TRUE(services_test::RunUntilReal(host, [&] { return board->inited(); }));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"com.a", "com.b"}));
  // Lets the remaining downloads end before the fixture is torn down.
  ASSERT_TRUE(WaitIdle());
}

TEST_F(BoardTest, WithoutASavedListClaimsAreRefusedAndNothingIsWritten) {
  AdRewardBoard* board = AdRewardBoard::Instance();
  EXPECT_FALSE(board->SetRewardGot("com.a"));
  // With no list in memory, neither a refresh nor a save may create the key; even an empty list
  // written here would make Exist true.
  board->RefreshAllState();
  board->Save();
  EXPECT_FALSE(GameSaveData::Instance()->Exist(AdRewardBoard::kSaveKey));
}

TEST_F(BoardTest, InstallStatesMoveForwardOnlyAtCreationAndRefresh) {
  ASSERT_TRUE(Read(TwoApps()));
  AdRewardBoard* board = AdRewardBoard::Instance();
  // com.b is claimed first, so the refresh meets an installed app that is already in state 3 and
  // must leave it there.
  ASSERT_TRUE(board->SetRewardGot("com.b"));
  engine::PhoneBridge::SetPackageSource([] { return std::vector<std::string>{"com.a", "com.b"}; });
  board->RefreshAllState();
  EXPECT_EQ(board->adRewardSave->at(0).state, AdRewardSave::APP_STATE_INSTALLED);
  EXPECT_EQ(board->adRewardSave->at(1).state, AdRewardSave::APP_STATE_REWARED);
  // Now no package is installed, yet com.a stays at 2: a refresh moves 1 to 2 but not back.
  engine::PhoneBridge::SetPackageSource([] { return std::vector<std::string>{}; });
  board->RefreshAllState();
  EXPECT_EQ(board->adRewardSave->at(0).state, AdRewardSave::APP_STATE_INSTALLED);
  EXPECT_NE(Saved().find("{\"appId\":\"com.a\",\"state\":2,"), std::string::npos);
}

TEST_F(BoardTest, AnUnreadableSavedListIsSetAsideAndARewardGivenIsNotGivenAgain) {
  // One record readable and rewarded, the next one damaged: the whole value cannot be read.
  const std::string damaged =
      "[{\"appId\":\"com.a\",\"state\":3,\"version\":\"1.0\"},{\"appId\":\"com.b\",\"state\":\"two\"}]";
  // Written straight to the store, past the board, and flushed so that the restart finds it.
  engine::RecordStore::WriteText(AdRewardBoard::kSaveKey, damaged);
  engine::RecordStore::Flush();
  host.Restart();
  selfAd = VantorSDK::SelfAd::Instance();
  AdRewardBoard* board = AdRewardBoard::Instance();
  EXPECT_EQ(host.CountLog("AdRewardBoard load data exp: "), 1);
  EXPECT_FALSE(board->adRewardSave.has_value());
  // The damaged text is kept unchanged under a second key, so the next save of the board does not
  // destroy it.
  EXPECT_EQ(GameSaveData::Instance()->GetData(std::string(AdRewardBoard::kSaveKey) + ".unreadable"), damaged);
  EXPECT_FALSE(board->SetRewardGot("com.a"));
  ASSERT_TRUE(Read(TwoApps()));
  ASSERT_TRUE(board->inited());
  // The reward mark of com.a was recovered from the readable record, so the fill does not offer it
  // again. The damaged com.b starts as a new record and can be claimed once.
  EXPECT_EQ(Listed(), std::vector<std::string>{"com.b"});
  EXPECT_FALSE(board->SetRewardGot("com.a"));
  EXPECT_TRUE(board->SetRewardGot("com.b"));
}

TEST_F(BoardTest, TextThatIsNoListIsSetAsideAndTheFillStartsAfresh) {
  // Three kinds of wrong text: no JSON at all, JSON that is not an array, and an array whose items
  // are not records.
  for (const std::string& text : std::vector<std::string>{"garbage", "{\"appId\":\"com.a\"}", "[1,2]"}) {
    engine::RecordStore::WriteText(AdRewardBoard::kSaveKey, text);
    engine::RecordStore::Flush();
    host.Restart();
    selfAd = VantorSDK::SelfAd::Instance();
    EXPECT_FALSE(AdRewardBoard::Instance()->adRewardSave.has_value()) << text;
    ASSERT_TRUE(Read(TwoApps())) << text;
    EXPECT_EQ(Listed(), (std::vector<std::string>{"com.a", "com.b"})) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check:
    // the first record is com.a in state 1, with nothing taken over from the bad text.
    EXPECT_EQ(Saved().rfind("[{\"appId\":\"com.a\",\"state\":1,", 0), 0u) << text;
  }
}

}  // namespace

// The cross-promotion catalogue read from a local server: the "show" switch, entry strings, weighted
// choices, the referrer, unsafe and undecodable files, re-reads and configurations that stop the reading.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "services/core/PubSub.h"
#include "services/promo/AdRewardBoard.h"
#include "tests/services/promo_support.h"
#include "tests/support/FifoGuard.h"

using nlohmann::json;
using promo_test::App;
using promo_test::Png;
using VantorSDK::AssetDownloader;
using VantorSDK::SelfAd;
using VantorSDK::SelfAdIconData;

namespace {

// RFC 3986 escaping as libcurl does it: only ALPHA, DIGIT and "-._~" stay.
std::string CurlEscape(const std::string& text) {
  // The buffer belongs to libcurl, so it is copied before curl_free releases it. A failed escape
  // gives null, which becomes an empty text here.
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  std::string out = escaped ? escaped : "";
  curl_free(escaped);
  return out;
}

struct CatalogueTest : promo_test::CatalogueFixture {
  // The app ids of the draws: for each r in [0, total), the app GetRandomAdUnit picks.
  std::vector<std::string> PicksForEachR(int total) {
    // The caller passes the sum of the weights that can be chosen, so that each possible draw is
    // tried once and the counts in the result mirror the weights.
    std::vector<std::string> picks;
    for (int r = 0; r < total; ++r) {
      // r is captured by value because the draw stays installed after the loop has ended.
      selfAd->draw = [r](int) { return r; };
      auto app = selfAd->GetRandomAdUnit(selfAd->selfAdUnitList);
      picks.push_back(app ? app->id : "none");
    }
    return picks;
  }
};

TEST_F(CatalogueTest, OnlyTheExactTextTrueSwitchesTheCatalogueOn) {
  Pic("a.png");
  Icon("i.png");
  // A null show stands for a configuration without the key. The unquoted true is a JSON boolean,
  // not the text, and counts as off.
  struct Case {
    json show;
    bool on;
  };
  for (const Case& c : std::vector<Case>{{"true", true},
                                         {"True", false},
                                         {"TRUE", false},
                                         {true, false},
                                         {"yes", false},
                                         {nullptr, false}}) {
    json conf = {{"icon", {"i.png"}}, {"app", {App("com.a", {"a.png"})}}};
    if (!c.show.is_null()) conf["show"] = c.show;
    // Read succeeding means only that the reading ran to its end; whether the catalogue is on is
    // checked separately.
    ASSERT_TRUE(Read(conf)) << c.show;
    EXPECT_EQ(selfAd->inited(), c.on) << c.show;
    EXPECT_EQ(selfAd->IsShowAd(), c.on) << c.show;
    // The switch gates IsShowAd, not the lists: a choice made directly from the list still finds
    // the app.
    EXPECT_EQ(selfAd->GetRandomAdUnit(selfAd->selfAdUnitList) != nullptr, true) << "loaded either way";
  }
}

TEST_F(CatalogueTest, IconEntriesGiveWeightOneAndNoIdUnlessTheyNameThem) {
  // An entry is file, weight and app id split by commas; "more.png,7,com.y,extra" shows that a
  // fourth part is ignored. json::array() is written out because empty braces would not make an
  // array.
  ASSERT_TRUE(Read({{"show", "true"},
                    {"icon", {"plain.png", "pkg.png,5,com.x", "more.png,7,com.y,extra"}},
                    {"app", json::array()}}));
  ASSERT_EQ(selfAd->selfAdIconList.size(), 3u);
  struct Want {
    std::string icon, id;
    int priority;
  };
  std::vector<Want> want{{"plain.png", "", 1}, {"pkg.png", "com.x", 5}, {"more.png", "com.y", 7}};
  for (size_t i = 0; i < want.size(); ++i) {
    const SelfAdIconData& icon = *selfAd->selfAdIconList[i];
    EXPECT_EQ(icon.icon, want[i].icon);
    EXPECT_EQ(icon.id, want[i].id);
    EXPECT_EQ(icon.priority, want[i].priority);
    // Nothing is served: the address stays the base and file name, and the icon is not loaded.
    EXPECT_EQ(icon.iconUrl, Base() + "/icon/" + want[i].icon);
    EXPECT_FALSE(icon.IsLoaded());
  }
  EXPECT_EQ(selfAd->selfAdIconList[1]->ToString(),
            "SelfAdIconData id: com.x, iconUrl: " + Base() + "/icon/pkg.png, isLoaded: False, priority: 5");
}

TEST_F(CatalogueTest, ALoadedIconPointsAtItsCacheFile) {
  Icon("i.png");
  ASSERT_TRUE(Read({{"show", "true"}, {"icon", {"i.png,2,com.a"}}, {"app", json::array()}}));
  const SelfAdIconData& icon = *selfAd->selfAdIconList.at(0);
  EXPECT_TRUE(icon.IsLoaded());
  // The address is rewritten once the file is there: from the server's address, as in the test
  // above, to the local cache file.
  EXPECT_EQ(icon.iconUrl, AssetDownloader::CacheFilePath(Base() + "/icon/i.png"));
}

TEST_F(CatalogueTest, WeightsThreeAndFiveSplitTheDrawsAtThree) {
  Pic("a.png");
  Pic("b.png");
  ASSERT_TRUE(Read({{"show", "true"},
                    {"icon", json::array()},
                    {"app", {App("com.a", {"a.png"}, 3), App("com.b", {"b.png"}, 5)}}}));
  std::vector<int> totals;
  // Records the range each choice asks for. One draw over 3 + 5 = 8 is expected, not one draw per
  // app.
  selfAd->draw = [&](int total) {
    totals.push_back(total);
    return 0;
  };
  selfAd->GetRandomAdUnit(selfAd->selfAdUnitList);
  EXPECT_EQ(totals, std::vector<int>{8});
  // Draws 0 to 2 fall to com.a and 3 to 7 to com.b. Draw 3 is the border: it equals the first
  // weight and must already go to the second app.
  EXPECT_EQ(PicksForEachR(8), (std::vector<std::string>{"com.a", "com.a", "com.a", "com.b", "com.b", "com.b",
                                                        "com.b", "com.b"}));
}

TEST_F(CatalogueTest, WeightZeroIsNeverChosenAndAllZeroChoosesNothing) {
  Pic("a.png");
  Pic("b.png");
  ASSERT_TRUE(Read({{"show", "true"},
                    {"icon", json::array()},
                    {"app", {App("com.a", {"a.png"}, 0), App("com.b", {"b.png"}, 2)}}}));
  // The weights 0 and 2 add up to 2. Draw 0 is the critical one, since a comparison that let it
  // match a weight of 0 would pick com.a.
  EXPECT_EQ(PicksForEachR(2), (std::vector<std::string>{"com.b", "com.b"}));
  // Changed in place, without a new read, so the choice must add up the weights at the time of the
  // call.
  selfAd->selfAdUnitList[1]->priority = 0;
  EXPECT_EQ(selfAd->GetRandomAdUnit(selfAd->selfAdUnitList), nullptr);
  EXPECT_FALSE(selfAd->GetAvaiableAd("interstitial").has_value());
}

TEST_F(CatalogueTest, RandomIconFiltersByAppIdAndByLoadedApp) {
  Pic("a.png");  // com.b's picture is not served: that app has nothing loaded
  Icon("ia.png");
  Icon("ib.png");
  Icon("none.png");
  ASSERT_TRUE(Read({{"show", "true"},
                    {"icon", {"ia.png,1,com.a", "ib.png,1,com.b", "none.png,1"}},
                    {"app", {App("com.a", {"a.png"}), App("com.b", {"b.png"})}}}));
  std::vector<SelfAdIconData*> shown;
  VantorSDK::PubSub::AddListener<SelfAdIconData*>(SelfAd::SELFAD_ICON_SHOW,
                                                  [&](SelfAdIconData* icon) { shown.push_back(icon); });
  // Collects the icons that pass the filters. All weights are 1, so the total equals the number of
  // candidates, and draws 0 to 2 cover the at most three icons.
  auto iconsFor = [&](const std::string& appId, bool needAdUnit) {
    std::vector<std::string> names;
    for (int r = 0; r < 3; ++r) {
      int total = 0;
      // A draw must stay below the total, so a too large r falls back to 0 and the check further
      // down drops that repeat. With one candidate, r = 0 is recorded and r = 1 and 2 are not.
      selfAd->draw = [&, r](int t) {
        total = t;
        return r < t ? r : 0;
      };
      auto icon = selfAd->GetRandomIcon(appId, needAdUnit);
      // No candidate at all ends the search, and "none" sets that apart from a list of names.
      if (!icon) return std::vector<std::string>{"none"};
      if (r < total) names.push_back(icon->icon);
    }
    return names;
  };
  EXPECT_EQ(iconsFor("com.a", true), std::vector<std::string>{"ia.png"});
  EXPECT_EQ(iconsFor("com.b", false), std::vector<std::string>{"ib.png"});
  // The icon of com.b is loaded, but its app has no picture, so asking for a usable app leaves
  // nothing.
  EXPECT_EQ(iconsFor("com.b", true), std::vector<std::string>{"none"});
  // An icon without an app id passes the app requirement, while ib.png drops out because its app
  // has no loaded picture.
  EXPECT_EQ(iconsFor("", true), (std::vector<std::string>{"ia.png", "none.png"}));
  EXPECT_EQ(iconsFor("", false), (std::vector<std::string>{"ia.png", "ib.png", "none.png"}));
  ASSERT_FALSE(shown.empty());
  // The message carries the chosen icon itself, and the first one sent belongs to the first
  // successful choice.
  EXPECT_EQ(shown.front()->icon, "ia.png");
}

TEST_F(CatalogueTest, TheReferrerEscapesTheCampaignOfPictureAndPlacement) {
  // Spaces, reserved characters and UTF-8 in a file name (commas would split the entry).
  const std::string fileName = "P q+&\xC3\xBC=~.png";
  Pic(fileName);
  // The ",4" is the picture's weight and must be split off: the asset name below is the bare file
  // name.
  ASSERT_TRUE(Read({{"show", "true"}, {"icon", json::array()}, {"app", {App("com.a", {fileName + ",4"})}}}));
  for (const std::string& placement : std::vector<std::string>{"quit", "interstitial"}) {
    auto unit = selfAd->GetAvaiableAd(placement);
    ASSERT_TRUE(unit.has_value()) << placement;
    EXPECT_EQ(unit->assetName, fileName);
    // The campaign is file name, comma, placement, and the whole referrer is escaped once. Its own
    // "&" and "=" become %26 and %3D, so the store link still has just two parameters, id and
    // referrer.
    EXPECT_EQ(unit->url,
              "market://details?id=com.a&referrer=" +
                  CurlEscape("utm_source=com.mirelo.mahjong&utm_campaign=" + fileName + "," + placement));
    // The cache path is derived from the escaped address, so looking it up with the raw file name
    // would give a different key.
    EXPECT_EQ(unit->texture, AssetDownloader::CacheFilePath(Base() + "/pic/" + CurlEscape(fileName)));
  }
  // An icon's unit names the icon file as its placement.
  SelfAdIconData icon("", "icon one.png", 1, "com.a");
  // The icon's id leads to com.a and its picture. Only the last part of the campaign changes, from
  // the placement to the icon's file.
  auto unit = selfAd->GetAvaiableAd(icon);
  ASSERT_TRUE(unit.has_value());
  EXPECT_EQ(unit->url,
            "market://details?id=com.a&referrer=" +
                CurlEscape("utm_source=com.mirelo.mahjong&utm_campaign=" + fileName + ",icon one.png"));
}

TEST_F(CatalogueTest, AnAppWhosePicturesAllFailedIsNeverChosenEvenWithItsIconLoaded) {
  server.FailPath("/selfad/pic/a1.png", 500);
  server.FailPath("/selfad/pic/a2.png", 404);
  Pic("b.png");
  Icon("ia.png");
  // The app that fails has by far the larger weight, 50 against 1. If it still counted, the total
  // would be 51 and com.b would hardly come up.
  ASSERT_TRUE(Read({{"show", "true"},
                    {"icon", {"ia.png,9,com.a"}},
                    {"app", {App("com.a", {"a1.png,50", "a2.png,50"}, 50), App("com.b", {"b.png"}, 1)}}}));
  EXPECT_TRUE(selfAd->selfAdIconList.at(0)->IsLoaded());
  EXPECT_FALSE(selfAd->selfAdUnitList.at(0)->IsLoaded());
  // Only com.b is left, so the total is 1 and draw 0 the only one.
  EXPECT_EQ(PicksForEachR(1), std::vector<std::string>{"com.b"});
  EXPECT_EQ(server.RequestCount("/selfad/pic/a1.png"), 2);  // one retry
  // An icon is tied to its own app: with no picture there, the result is empty rather than another
  // app's unit.
  EXPECT_FALSE(selfAd->GetAvaiableAd(*selfAd->selfAdIconList.at(0)).has_value());
  auto unit = selfAd->GetAvaiableAd("interstitial");
  ASSERT_TRUE(unit.has_value());
  EXPECT_EQ(unit->assetName, "b.png");
}

TEST_F(CatalogueTest, UnsafeFileNamesAreRefusedAndOthersEscapedAsOnePathSegment) {
  Pic("my pic.png");
  Icon("ok?.png");
  // Four icon names and three picture names are refused, which gives the seven log lines counted
  // at the end. "ok?.png" is accepted because its question mark is escaped and does not begin a
  // query.
  ASSERT_TRUE(Read({{"show", "true"},
                    {"icon", {"../icon.png,1,com.a", "a/b.png", "a\\b.png", "..", "ok?.png"}},
                    {"app", {App("com.a", {"../../etc/passwd", "..%2F.png", "sub/x.png", "my pic.png"})}}}));
  ASSERT_EQ(selfAd->selfAdIconList.size(), 1u);
  EXPECT_EQ(selfAd->selfAdIconList[0]->icon, "ok?.png");
  EXPECT_TRUE(selfAd->selfAdIconList[0]->IsLoaded());
  const auto& assets = selfAd->selfAdUnitList.at(0)->assetsPortrait;
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_TRUE(assets[0]->isLoaded());
  std::vector<std::string> paths;
  for (const auto& request : server.Requests()) paths.push_back(request.path);
  // The full list in order shows that no refused name led to a request, and that the configuration
  // comes first, then icons, then pictures.
  EXPECT_EQ(paths, (std::vector<std::string>{"/selfad/conf.json", "/selfad/icon/ok?.png",
                                             "/selfad/pic/my pic.png"}));
  EXPECT_GE(host.CountLog("SelfAd refuses the file name"), 7);
}

TEST_F(CatalogueTest, AReReadRebuildsBothListsWithoutDuplicates) {
  Pic("a.png");
  Icon("i.png");
  // Both apps name the same picture, so the single request counted below serves two apps as well
  // as two reads.
  json conf = {{"show", "true"},
               {"icon", {"i.png,1,com.a"}},
               {"app", {App("com.a", {"a.png"}), App("com.b", {"a.png"})}}};
  ASSERT_TRUE(Read(conf));
  ASSERT_TRUE(Read(conf));
  EXPECT_EQ(selfAd->selfAdIconList.size(), 1u);
  ASSERT_EQ(selfAd->selfAdUnitList.size(), 2u);
  EXPECT_EQ(selfAd->selfAdUnitList[0]->id, "com.a");
  EXPECT_EQ(selfAd->selfAdUnitList[1]->id, "com.b");
  // The second read found the files in the cache: no second download.
  EXPECT_EQ(server.RequestCount("/selfad/pic/a.png"), 1);
  EXPECT_TRUE(selfAd->IsShowAd());
}

TEST_F(CatalogueTest, AFileThatIsNoPictureIsRemovedFromTheCacheAndNotOffered) {
  Pic("page.png", "<!DOCTYPE html><html><body>Not found</body></html>");
  // The first 40 bytes keep the PNG signature and header but not the whole image, so looking at
  // the start of the file would not be enough to reject it.
  Pic("cut.png", Png().substr(0, 40));
  Icon("page.png", "<html></html>");
  ASSERT_TRUE(Read(
      {{"show", "true"}, {"icon", {"page.png,1,com.a"}}, {"app", {App("com.a", {"page.png", "cut.png"})}}}));
  EXPECT_FALSE(selfAd->selfAdUnitList.at(0)->IsLoaded());
  EXPECT_FALSE(selfAd->selfAdIconList.at(0)->IsLoaded());
  // The switch says "true", yet nothing can be shown: IsShowAd also needs an app with a loaded
  // picture.
  EXPECT_FALSE(selfAd->IsShowAd());
  EXPECT_FALSE(selfAd->GetAvaiableAd("interstitial").has_value());
  for (const std::string& url :
       std::vector<std::string>{Base() + "/pic/page.png", Base() + "/pic/cut.png", Base() + "/icon/page.png"})
    EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(url), "") << url;
}

TEST_F(CatalogueTest, AnUndecodableCachedFileIsFetchedAgain) {
  const std::string url = Base() + "/pic/a.png";
  // Planted under the exact path the download would use, so the read meets it as an already cached
  // file.
  ASSERT_TRUE(engine::Files::WriteAllBytes(AssetDownloader::CacheFilePath(url), "GIF89a truncated"));
  Pic("a.png");
  ASSERT_TRUE(Read({{"show", "true"}, {"icon", json::array()}, {"app", {App("com.a", {"a.png"})}}}));
  EXPECT_TRUE(selfAd->selfAdUnitList.at(0)->IsLoaded());
  // One request, where a cached file that decodes causes none. The bytes read below show that the
  // new file replaced the old one.
  EXPECT_EQ(server.RequestCount("/selfad/pic/a.png"), 1);
  std::string bytes;
  ASSERT_TRUE(engine::Files::ReadAll(AssetDownloader::CacheFilePath(url), bytes));
  EXPECT_EQ(bytes, Png());
}

TEST_F(CatalogueTest, AnUnreadableEntryStopsTheReadingWithWhatWasReadSoFar) {
  Pic("a.png");
  // The counts are what was read before the entry that stops the reading. Icons come before apps:
  // in "icon weight", x.png is kept, "heavy" is no number, and the app list is never reached.
  struct Case {
    const char* name;
    json conf;
    size_t icons, apps;
  };
  std::vector<Case> cases{
      {"no icon list", {{"show", "true"}, {"app", {App("com.a", {"a.png"})}}}, 0, 0},
      {"icon weight", {{"show", "true"}, {"icon", {"x.png,2", "y.png,heavy"}}, {"app", json::array()}}, 1, 0},
      {"no app list", {{"show", "true"}, {"icon", {"x.png"}}}, 1, 0},
      {"picture weight",
       {{"show", "true"},
        {"icon", json::array()},
        {"app", {App("com.a", {"a.png"}), App("com.b", {"a.png,1.5"})}}},
       0,
       1},
      {"no portrait list",
       {{"show", "true"},
        {"icon", json::array()},
        {"app", {App("com.a", {"a.png"}), {{"id", "com.b"}, {"lanscape_pic", {"a.png"}}}}}},
       0,
       1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(c.conf)) << c.name;
    EXPECT_EQ(selfAd->selfAdIconList.size(), c.icons) << c.name;
    EXPECT_EQ(selfAd->selfAdUnitList.size(), c.apps) << c.name;
    // The switch is "true" in every row, but a reading that stopped early turns neither the
    // catalogue nor the reward board on.
    EXPECT_FALSE(selfAd->inited()) << c.name;
    EXPECT_FALSE(VantorSDK::AdRewardBoard::Instance()->inited()) << c.name;
  }
}

TEST_F(CatalogueTest, TextThatIsNoJsonObjectChangesNothing) {
  Pic("a.png");
  ASSERT_TRUE(Read({{"show", "true"}, {"icon", json::array()}, {"app", {App("com.a", {"a.png"})}}}));
  // "[1,2]" and the quoted "true" are valid JSON but no objects. Unlike an object with a bad
  // entry, these texts leave the lists and the switch of the last good read in place.
  for (const std::string& text :
       std::vector<std::string>{"", "not json", "[1,2]", "{\"show\":", "\"true\""}) {
    ASSERT_TRUE(ReadText(text)) << text;
    EXPECT_TRUE(selfAd->inited()) << text;
    EXPECT_EQ(selfAd->selfAdUnitList.size(), 1u) << text;
  }
}

TEST_F(CatalogueTest, AFailedConfigurationDownloadLeavesTheCatalogueOff) {
  server.FailPath("/selfad/conf.json", 500);
  selfAd->Init(Base() + "/conf.json", Base() + "/icon/", Base() + "/pic/");
  ASSERT_TRUE(WaitIdle(0));
  // One request and three retries, against a single retry for a picture.
  EXPECT_EQ(server.RequestCount("/selfad/conf.json"), 4);  // three retries
  EXPECT_FALSE(selfAd->inited());
  EXPECT_TRUE(selfAd->selfAdUnitList.empty());
}

TEST_F(CatalogueTest, EmptyEndpointsTakeTheDefaultsOnTheServicesBase) {
  // Each empty endpoint takes its own default; the second Init below leaves only the third one
  // empty.
  selfAd->Init("", "", "");
  EXPECT_EQ(selfAd->mConfUrl(), server.BaseUrl() + "/selfad/remote_config/conf/normal.conf");
  EXPECT_EQ(selfAd->mIconUrl(), server.BaseUrl() + "/selfad/remote_config/icon/");
  EXPECT_EQ(selfAd->mPicUrl(), server.BaseUrl() + "/selfad/remote_config/pic/");
  // The maker's own catalogue host is moved onto the local server; other hosts stay.
  selfAd->Init("https://cdn.mirelo-games.com/selfad/catalogue.json", "https://other.example/icon/", "");
  // Only the host is exchanged; the path "/selfad/catalogue.json" stays as it was given.
  EXPECT_EQ(selfAd->mConfUrl(), server.BaseUrl() + "/selfad/catalogue.json");
  EXPECT_EQ(selfAd->mIconUrl(), "https://other.example/icon/");
  // Init has started a download, which has to end before the fixture goes away.
  ASSERT_TRUE(WaitIdle());
}

TEST_F(CatalogueTest, AFifoInPlaceOfACachedPictureIsRemovedAndTheFileFetchedAgain) {
  const std::string url = Base() + "/pic/a.png";
  const std::string cache = AssetDownloader::CacheFilePath(url);
  ASSERT_TRUE(engine::Files::CreateDirectories(std::filesystem::path(cache).parent_path()));
  testing_support::FifoGuard fifo(cache);
  ASSERT_TRUE(fifo.made());
  Pic("a.png");
  ASSERT_TRUE(Read({{"show", "true"}, {"icon", json::array()}, {"app", {App("com.a", {"a.png"})}}}));
  EXPECT_FALSE(fifo.Stop()) << "the picture check blocked opening a FIFO";
  EXPECT_TRUE(selfAd->selfAdUnitList.at(0)->IsLoaded());
  EXPECT_EQ(server.RequestCount("/selfad/pic/a.png"), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(cache));
  std::string bytes;
  ASSERT_TRUE(engine::Files::ReadAll(cache, bytes));
  EXPECT_EQ(bytes, Png());
}

}  // namespace

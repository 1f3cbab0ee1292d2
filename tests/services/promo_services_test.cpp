// The catalogue against the real `mahjong-services` program: its sample catalogue of sister apps read,
// shown and tapped through the own-ads adapter, and hostile answers (garbage, an HTML page as a picture,
// a 50 MB picture, "../" names) that must show nothing wrong, leave nothing stuck and write nothing
// outside the cache.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "services/promo/AdRewardBoard.h"
#include "services/promo/PromoImage.h"
#include "services/promo/SelfAdWrapper.h"
#include "tests/services/promo_support.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServicesProcess.h"

using nlohmann::json;
using testing_support::ServicesProcess;
using VantorSDK::AdBase;
using VantorSDK::AssetDownloader;
using VantorSDK::SelfAd;

namespace {

// These addresses are passed to the catalogue unchanged. The requests still reach the local
// process because Start sets its base address first.
constexpr const char* kSampleConf = "https://cdn.mirelo-games.com/selfad/catalogue.json";
constexpr const char* kSampleIcons = "https://cdn.mirelo-games.com/selfad/icon/";
constexpr const char* kSamplePics = "https://cdn.mirelo-games.com/selfad/pic/";

// Width and height from a PNG's header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& path) {
  // Width and height end at byte 24, so a shorter file is refused before anything is indexed. The
  // letters PNG begin at byte 1, after a first byte that is not a letter.
  std::string bytes;
  if (!engine::Files::ReadAll(path, bytes) || bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
    return {0, 0};
  // Reads four bytes, highest first. The cast to unsigned matters: 720 is stored as 0, 0, 2, 208,
  // which gives 2 * 256 + 208, but 208 as a signed char would be negative and spoil the sum.
  auto at = [&](size_t i) {
    return (static_cast<unsigned char>(bytes[i]) << 24) | (static_cast<unsigned char>(bytes[i + 1]) << 16) |
           (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
  };
  return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

// The server is started by each test and not in SetUp, because the tests need different arguments.
// The host is declared before the server and so outlives it.
struct SampleCatalogueTest : ::testing::Test {
  // Can be called again within a test: the new process is started, then the old one is released by
  // the assignment. A fatal check in here leaves only this function, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void Start(std::vector<std::string> args = {}) {
    server = std::make_unique<ServicesProcess>(std::move(args));
    ASSERT_TRUE(server->ok()) << server->error();
    VantorSDK::ServicesEndpoints::SetBase(server->BaseUrl());
    VantorSDK::VantorUtils::allInstalledPackages.clear();
    // Records the last argument of the launch, which the tap test reads as the opened address, and
    // reports success without starting anything.
    engine::LinkOpener::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    engine::LinkOpener::SetOpenDisabled(false);
    selfAd = SelfAd::Instance();
  }
  void TearDown() override {
    engine::LinkOpener::Reset();
    VantorSDK::ServicesEndpoints::Reset();
  }
  // Reads the catalogue at the sample remote configuration's addresses; false when it does not settle.
  bool ReadSample(double seconds = 60.0) {
    selfAd->Init(kSampleConf, kSampleIcons, kSamplePics);
    AssetDownloader* downloader = AssetDownloader::Instance();
    return services_test::RunUntilReal(
        host,
        [&] {
          // Without the request count the condition could hold at once, before the reading has
          // begun. After that the reading, the board's fill and the download queue must all be at
          // rest together, since one can give work to the next.
          return server->CountRequests("/selfad/catalogue.json") > 0 && !selfAd->reading() &&
                 !VantorSDK::AdRewardBoard::Instance()->filling() && !downloader->isRunning() &&
                 downloader->QueuedCount() == 0;
        },
        seconds);
  }
  // Every file the run left in the data folder is a cache file (an MD5 name) or the preference store.
  void ExpectOnlyCacheFiles() {
    const std::regex md5("[0-9a-f]{32}");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host.dataDir())) {
      std::string name = entry.path().filename().string();
      // The pattern must match the whole name, so an MD5 name with an extension fails.
      EXPECT_TRUE(std::regex_match(name, md5) || name.rfind("PlayerPrefs", 0) == 0) << entry.path();
      // The walk goes into subfolders, so a file placed deeper is found and fails here; a folder
      // itself must also pass the name check.
      EXPECT_EQ(entry.path().parent_path(), host.dataDir()) << entry.path();
    }
  }

  testing_support::TestHost host;
  std::unique_ptr<ServicesProcess> server;
  SelfAd* selfAd = nullptr;
  std::vector<std::string> opened;
};

TEST_F(SampleCatalogueTest, TheSampleCatalogueListsFourSisterAppsWithPortraitPicturesAndIcons) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(ReadSample());
  EXPECT_TRUE(selfAd->inited());
  EXPECT_TRUE(selfAd->IsShowAd());
  ASSERT_EQ(selfAd->selfAdUnitList.size(), 4u);
  // Icons are listed apart from apps, so their number need not match: five icons, four apps.
  EXPECT_EQ(selfAd->selfAdIconList.size(), 5u);
  for (const auto& app : selfAd->selfAdUnitList) {
    EXPECT_TRUE(app->IsLoaded()) << app->id;
    EXPECT_FALSE(app->title.empty()) << app->id;
    // The catalogue keeps the plain address; the utm parts are added later, as the tap test below
    // shows.
    EXPECT_EQ(app->url, "market://details?id=" + app->id);
    for (const auto& picture : app->assetsPortrait) {
      ASSERT_TRUE(picture->isLoaded()) << picture->assetName;
      // After loading, assetUrl is the path of a local file, which is why the header can be read
      // from it.
      EXPECT_EQ(PngSize(picture->assetUrl), (std::pair<int, int>{720, 1280})) << picture->assetName;
    }
  }
  for (const auto& icon : selfAd->selfAdIconList) {
    ASSERT_TRUE(icon->IsLoaded()) << icon->icon;
    EXPECT_EQ(PngSize(icon->iconUrl), (std::pair<int, int>{180, 180})) << icon->icon;
  }
  EXPECT_EQ(VantorSDK::AdRewardBoard::Instance()->GetAdRewardList().size(), 4u);
  ExpectOnlyCacheFiles();
}

TEST_F(SampleCatalogueTest, TheOwnProviderShowsASamplePictureWhoseTapOpensTheStore) {
  ASSERT_NO_FATAL_FAILURE(Start());
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  VantorSDK::SelfAdWrapper wrapper;
  std::vector<AdBase::AdEvent> events;
  // The provider takes its three addresses from one option string of name=value parts separated by
  // semicolons.
  auto config = services_test::MakeConfig({{"own_opts", std::string("conf=") + kSampleConf + ";icon_url=" +
                                                            kSampleIcons + ";pic_url=" + kSamplePics}});
  wrapper.Init(canvas, config.get(), true, [&](AdBase*, AdBase::AdEvent event) { events.push_back(event); });
  AssetDownloader* downloader = AssetDownloader::Instance();
  // The wrapper's Init starts the catalogue itself, so ReadSample is not used. The wait also
  // covers the downloads, since an interstitial needs a picture that has arrived.
  ASSERT_TRUE(services_test::RunUntilReal(
      host, [&] { return selfAd->inited() && !downloader->isRunning() && downloader->QueuedCount() == 0; },
      60));
  ASSERT_TRUE(wrapper.IsInterstitalLoaded());
  wrapper.ShowInterstitial();
  host.RunFrames(2);
  ASSERT_TRUE(wrapper.uiInterstitial);
  EXPECT_EQ(wrapper.uiInterstitial->uiAdImage->image->sprite,
            "file://" + wrapper.uiInterstitial->adUnit->texture);
  ASSERT_TRUE(host.Click("Canvas/UIAdsWindow/AdImage")) << host.lastError;
  ASSERT_EQ(opened.size(), 1u);
  // The market address opens as a web store page, with the utm parts percent-encoded in the
  // referrer: %3D is =, %26 is & and %2C is a comma. The campaign is the picture's name followed
  // by the placement. The pattern admits different apps and either picture number, because the
  // draw is not fixed here.
  EXPECT_TRUE(std::regex_match(
      opened[0], std::regex("https://play\\.google\\.com/store/apps/details\\?id=com\\.mirelo\\."
                            "[a-z]+&referrer=utm_source%3Dcom\\.mirelo\\.mahjong%26utm_"
                            "campaign%3D[a-z]+_p[12]\\.png%2Cinterstitial")))
      << opened[0];
  ASSERT_TRUE(host.Click("Canvas/UIAdsWindow/BtnClose")) << host.lastError;
  host.RunFrames(1);
  // Exactly two events: the tap on the picture adds none of its own.
  EXPECT_EQ(events, (std::vector<AdBase::AdEvent>{AdBase::ad_will_open, AdBase::ad_closed}));
}

TEST_F(SampleCatalogueTest, AHostileCatalogueAnswerLeavesTheCatalogueOffAndNothingStuck) {
  for (const std::string& mode :
       std::vector<std::string>{"garbage", "empty", "500", "huge", "redirect-loop", "withhold"}) {
    SCOPED_TRACE(mode);
    // Each mode gets a new process while the host and the catalogue object stay, so something left
    // stuck by one mode would spoil the next.
    ASSERT_NO_FATAL_FAILURE(Start({"--fail", "/selfad/catalogue.json=" + mode}));
    // True means only that the reading has ended, not that it succeeded; the checks below tell the
    // two apart.
    ASSERT_TRUE(ReadSample());
    EXPECT_FALSE(selfAd->inited());
    EXPECT_TRUE(selfAd->selfAdUnitList.empty());
    EXPECT_FALSE(selfAd->GetAvaiableAd("quit").has_value());
    EXPECT_EQ(server->CountRequests("/selfad/pic/"), 0);
    ExpectOnlyCacheFiles();
  }
}

TEST_F(SampleCatalogueTest, HugeAndGarbagePicturesAreNotOfferedAndNotKept) {
  // Lotus keeps a second picture; Jade Tangram has only the broken one.
  ASSERT_NO_FATAL_FAILURE(
      Start({"--fail", "/selfad/pic/lotus_p1.png=huge", "--fail", "/selfad/pic/tangram_p1.png=garbage",
             "--fail", "/selfad/icon/koi_icon.png=garbage"}));
  // Twice the default time is allowed; the huge picture alone is requested two times before it is
  // given up.
  ASSERT_TRUE(ReadSample(120));
  ASSERT_TRUE(selfAd->inited());
  // The lookup gives nullptr for the app whose only picture failed, while the one with a second
  // picture is still found.
  auto app = [&](const std::string& id) { return selfAd->GetAdUnitByBundleId(id, selfAd->selfAdUnitList); };
  ASSERT_NE(app("com.mirelo.lotussolitaire"), nullptr);
  EXPECT_EQ(app("com.mirelo.jadetangram"), nullptr);
  for (int r = 0; r < 4; ++r) {
    // Replaces the draw with a fixed one so that different positions are tried in turn. The
    // remainder keeps the result below total: with a total of 3, r from 0 to 3 gives 0, 1, 2, 0. r
    // is captured by value because the function stays in selfAd after the pass has ended.
    selfAd->draw = [r](int total) { return r % total; };
    auto unit = selfAd->GetAvaiableAd("interstitial");
    ASSERT_TRUE(unit.has_value());
    EXPECT_NE(unit->assetName, "lotus_p1.png");
    EXPECT_NE(unit->assetName, "tangram_p1.png");
  }
  for (const std::string& url : std::vector<std::string>{std::string(kSamplePics) + "lotus_p1.png",
                                                         std::string(kSamplePics) + "tangram_p1.png",
                                                         std::string(kSampleIcons) + "koi_icon.png"}) {
    // The cache is looked up by the address that was really fetched, so the sample address is
    // first turned into the local one.
    EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(SelfAd::Rebase(url)), "") << url;
  }
  EXPECT_EQ(server->CountRequests("/selfad/pic/lotus_p1.png"), 2);  // one retry, then given up
  ExpectOnlyCacheFiles();
}

TEST_F(SampleCatalogueTest, AnHtmlPageAsAPictureAndDotDotNamesShowNothingAndWriteNothingOutside) {
  testing_support::ScratchDir data("mahjong-promo-data");
  // The folders must exist first, as opening an output file does not create them.
  std::filesystem::create_directories(data.path() / "selfad" / "pic");
  // The server's own answers come along; the catalogue is this test's.
  std::filesystem::copy(engine::Paths::ResourcesDir() / "Services" / "gate", data.path() / "gate");
  // The stream is a temporary, closed at the end of the statement, so the page is fully on disk
  // before the server starts.
  std::ofstream(data.path() / "selfad" / "pic" / "page.png")
      << "<!DOCTYPE html><html><body>Moved</body></html>";
  // Each bad entry sits beside a good one: two icon names with path steps before koi_icon.png, and
  // an app with one plain name that is no picture and two names containing "..".
  json conf = {{"show", "true"},
               {"icon",
                {"../../escape_icon.png,1,com.mirelo.lotussolitaire", "..\\win.png",
                 "koi_icon.png,1,com.mirelo.koimatch"}},
               {"app",
                {{{"portrait_pic", {"page.png", "../../../escape.png", "sub/../x.png"}},
                  {"url", "market://details?id=com.mirelo.lotussolitaire"},
                  {"priority", 5},
                  {"id", "com.mirelo.lotussolitaire"}},
                 {{"portrait_pic", {"koi_p1.png"}},
                  {"url", "market://details?id=com.mirelo.koimatch"},
                  {"priority", 1},
                  {"id", "com.mirelo.koimatch"}}}}};
  std::ofstream(data.path() / "selfad" / "catalogue.json") << conf.dump();
  ASSERT_NO_FATAL_FAILURE(Start({"--data", data.path().string()}));
  ASSERT_TRUE(ReadSample());
  ASSERT_TRUE(selfAd->inited());
  // Both icon names with path steps were dropped when the catalogue was read, leaving
  // koi_icon.png.
  EXPECT_EQ(selfAd->selfAdIconList.size(), 1u);
  // Only page.png is left of three. Even sub/../x.png is dropped, though it would resolve to a
  // place inside the folder.
  EXPECT_EQ(selfAd->selfAdUnitList.at(0)->assetsPortrait.size(), 1u);
  // page.png has an acceptable name and is fetched, but its content is HTML, so the app does not
  // count as loaded.
  EXPECT_FALSE(selfAd->selfAdUnitList.at(0)->IsLoaded());
  for (int r = 0; r < 6; ++r) {
    selfAd->draw = [r](int total) { return r % total; };
    auto unit = selfAd->GetAvaiableAd("quit");
    ASSERT_TRUE(unit.has_value());
    // Every draw gives the koi picture, although the other app has priority 5 against 1: an app
    // with nothing loaded is not offered.
    EXPECT_EQ(unit->assetName, "koi_p1.png");
  }
  // The server's own log shows that the dropped names were not even requested.
  for (const std::string& line : server->LogLines()) EXPECT_EQ(line.find(".."), std::string::npos) << line;
  EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(std::string(server->BaseUrl()) + "/selfad/pic/page.png"),
            "");
  EXPECT_FALSE(std::filesystem::exists(host.dataDir().parent_path() / "escape.png"));
  ExpectOnlyCacheFiles();
}

}  // namespace

// The promotion interstitial through the own-ads adapter, and the promotion quit dialog: what shows, what
// a tap opens, the back key, the events reported, and what a missing or broken picture does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/PlatformInfo.h"
#include "services/ads/AdConfig.h"
#include "services/core/PubSub.h"
#include "services/promo/PromoHooks.h"
#include "services/promo/SelfAdInterstitial.h"
#include "services/promo/SelfAdQuitDialog.h"
#include "services/promo/SelfAdWrapper.h"
#include "tests/services/promo_support.h"

using nlohmann::json;
using promo_test::App;
using VantorSDK::AdBase;
using VantorSDK::AssetDownloader;
using VantorSDK::SelfAdInterstitial;
using VantorSDK::SelfAdQuitDialog;
using VantorSDK::SelfAdUnit;
using VantorSDK::SelfAdWrapper;

namespace {

struct DialogTest : promo_test::CatalogueFixture {
  void SetUp() override {
    // The base prepares the server and the catalogue that the helpers below rely on, so it runs
    // first.
    CatalogueFixture::SetUp();
    canvas = host.scene().CreateRoot("Canvas");
    config =
        services_test::MakeConfig({{"own_ids", "app_key=own;own_f=selfad_full"}, {"full_opts", "own_f=1"}});
  }
  // Reads a catalogue of one app with one picture, then starts the adapter.
  void StartAdapter(bool withConfig = true) {
    Pic("a.png");
    Icon("ia.png");
    // The catalogue is read completely before the adapter starts, so an interstitial is available
    // right after Init.
    ASSERT_TRUE(Read({{"show", "true"}, {"icon", {"ia.png,1,com.a"}}, {"app", {App("com.a", {"a.png"})}}}));
    wrapper.Init(canvas, withConfig ? config.get() : nullptr, true,
                 [this](AdBase*, AdBase::AdEvent event) { events.push_back(event); });
  }
  // The cache path is absolute, so the prefix and its leading slash give the usual three slashes.
  std::string PictureUrl() const { return "file://" + AssetDownloader::CacheFilePath(Base() + "/pic/a.png"); }
  std::vector<engine::Node*> Windows(const char* name) {
    std::vector<engine::Node*> found;
    // A destroyed window can still be among the children until its removal is carried out, so
    // pending ones are left out. Only direct children of the canvas are searched.
    for (const auto& child : canvas->children())
      if (child->name == name && !child->IsDestroyPending()) found.push_back(child.get());
    return found;
  }

  engine::Node* canvas = nullptr;
  std::unique_ptr<VantorSDK::AdConfig> config;
  SelfAdWrapper wrapper;
  std::vector<AdBase::AdEvent> events;
};

TEST_F(DialogTest, TheAdapterIsTheOwnProviderWithoutBanners) {
  StartAdapter();
  EXPECT_EQ(wrapper.ToString(), "own");
  wrapper.ShowBanner();
  EXPECT_FALSE(wrapper.IsBannerLoaded());
  EXPECT_TRUE(wrapper.IsInterstitalLoaded());
  // Starting the adapter and asking for a banner create no nodes; the window comes with the first
  // interstitial request.
  EXPECT_TRUE(canvas->children().empty());
}

TEST_F(DialogTest, TheInterstitialShowsThePictureWithCloseButtonAndNoTag) {
  StartAdapter();
  wrapper.ShowInterstitial();
  // Opening is reported within the request itself, before the picture has loaded.
  EXPECT_EQ(events, std::vector<AdBase::AdEvent>{AdBase::ad_will_open});
  SelfAdInterstitial* dialog = wrapper.uiInterstitial.get();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->uiAdImage->activeSelf());  // hidden while the picture loads
  host.RunFrames(2);
  EXPECT_TRUE(dialog->node()->activeInHierarchy());
  EXPECT_TRUE(dialog->uiAdImage->activeSelf());
  EXPECT_TRUE(dialog->uiCloseBtn->activeSelf());
  EXPECT_FALSE(dialog->uiAdTag->activeSelf());
  EXPECT_EQ(dialog->uiAdImage->image->sprite, PictureUrl());
  EXPECT_EQ(dialog->appTagName, (std::vector<std::string>{"ad_tip_hot", "ad_tip_new", "ad_tip_free"}));
}

TEST_F(DialogTest, TappingThePictureOpensTheStoreLinkThroughTheOpener) {
  StartAdapter();
  std::vector<std::string> clicked;
  VantorSDK::PubSub::AddListener<SelfAdUnit>(SelfAdInterstitial::EVENT_ICON_CLICK,
                                             [&](SelfAdUnit unit) { clicked.push_back(unit.assetName); });
  wrapper.ShowInterstitial();
  host.RunFrames(2);
  ASSERT_TRUE(host.Click("Canvas/UIAdsWindow/AdImage")) << host.lastError;
  EXPECT_EQ(clicked, std::vector<std::string>{"a.png"});
  ASSERT_EQ(opened.size(), 1u);
  // The market link is turned into the store's web address. Searching backwards from position 0 is
  // a test for the prefix, and its %3D shows that the referrer is still escaped, and only once.
  EXPECT_EQ(opened[0].rfind("https://play.google.com/store/apps/details?id=com.a&referrer=utm_source%3D", 0),
            0u)
      << opened[0];
}

TEST_F(DialogTest, TheBackKeyClosesReportsClosedAndTheNextRequestMakesANewDialog) {
  StartAdapter();
  wrapper.ShowInterstitial();
  host.RunFrames(2);
  host.PressBack();
  host.RunFrames(2);
  // Exactly one close may be reported, since a caller would take a second one for the end of
  // another ad.
  EXPECT_EQ(events, (std::vector<AdBase::AdEvent>{AdBase::ad_will_open, AdBase::ad_closed}));
  EXPECT_FALSE(wrapper.uiInterstitial);  // the dialog destroyed itself
  EXPECT_TRUE(Windows("UIAdsWindow").empty());
  wrapper.ShowInterstitial();
  host.RunFrames(2);
  ASSERT_TRUE(wrapper.uiInterstitial);
  EXPECT_EQ(Windows("UIAdsWindow").size(), 1u);
  EXPECT_TRUE(wrapper.uiInterstitial->node()->activeInHierarchy());
  // Open, close, open: the new dialog reports its opening and does not repeat the earlier close.
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(DialogTest, TheBackKeyLeavesTheInterstitialOpenOffAndroid) {
  // Set before the dialog is made. Off Android the close button is the way out, and it must report
  // the same event as the back key does on Android.
  engine::PlatformInfo::SetKind(engine::PlatformKind::editor);
  StartAdapter();
  wrapper.ShowInterstitial();
  host.RunFrames(2);
  host.PressBack();
  host.RunFrames(2);
  EXPECT_EQ(events, std::vector<AdBase::AdEvent>{AdBase::ad_will_open});
  ASSERT_TRUE(host.Click("Canvas/UIAdsWindow/BtnClose")) << host.lastError;
  host.RunFrames(1);
  EXPECT_EQ(events, (std::vector<AdBase::AdEvent>{AdBase::ad_will_open, AdBase::ad_closed}));
}

TEST_F(DialogTest, ATextureWithOrWithoutFilePrefixLoadsTheSameFile) {
  StartAdapter();
  const std::string path = AssetDownloader::CacheFilePath(Base() + "/pic/a.png");
  for (const std::string& texture : std::vector<std::string>{path, "file://" + path, "file:///" + path}) {
    SelfAdInterstitial* dialog = VantorSDK::CreatePromoInterstitial(canvas);
    ASSERT_NE(dialog, nullptr);
    dialog->SetAd(SelfAdUnit{"a.png", "market://details?id=com.a", texture});
    dialog->ShowAdInterstitial();
    host.RunFrames(2);
    EXPECT_EQ(dialog->uiAdImage->image->sprite, "file://" + path) << texture;
    EXPECT_EQ(host.CountLog("file:///file:"), 0) << texture;
    // Closing and one more frame clear the window away, so each spelling is tried on a new dialog.
    dialog->Close();
    host.RunFrames(1);
  }
}

TEST_F(DialogTest, APictureThatDoesNotLoadLeavesTheImageEmptyAndTheDialogShows) {
  StartAdapter();
  const std::string broken = (host.dataDir() / "broken").string();
  ASSERT_TRUE(engine::Files::WriteAllBytes(broken, "<html>not a picture</html>"));
  // The first file exists but does not decode, the second does not exist. Both must leave an empty
  // sprite and a window that can still be closed.
  for (const std::string& texture : std::vector<std::string>{broken, (host.dataDir() / "missing").string()}) {
    // Passing a unit bypasses the catalogue's choice, which would offer only a picture that loads.
    wrapper.ShowInterstitial(SelfAdUnit{"x.png", "market://details?id=com.a", texture});
    host.RunFrames(2);
    // Fetched anew in each round, because the dialog of the round before has been closed.
    SelfAdInterstitial* dialog = wrapper.uiInterstitial.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->node()->activeInHierarchy()) << texture;
    EXPECT_TRUE(dialog->uiCloseBtn->activeSelf()) << texture;
    EXPECT_EQ(dialog->uiAdImage->image->sprite, "") << texture;
    dialog->Close();
    host.RunFrames(1);
  }
}

TEST_F(DialogTest, NoUnitShowsNothingAndReportsClosedSoTheCallerMovesOn) {
  wrapper.Init(canvas, config.get(), true,
               [this](AdBase*, AdBase::AdEvent event) { events.push_back(event); });
  // The call without an argument asks the catalogue, the next one says outright that there is no
  // unit. Each reports one close with no opening before it, so a caller waiting for the close does
  // not hang.
  wrapper.ShowInterstitial();  // the catalogue has nothing yet
  wrapper.ShowInterstitial(std::nullopt);
  host.RunFrames(2);
  EXPECT_EQ(events, (std::vector<AdBase::AdEvent>{AdBase::ad_closed, AdBase::ad_closed}));
  EXPECT_TRUE(Windows("UIAdsWindow").empty());
  EXPECT_FALSE(wrapper.IsInterstitalLoaded());
}

TEST_F(DialogTest, InitTakesTheOwnOptionsAndASecondInitStillReportsOneClose) {
  // "conf" appears twice and the later value wins; the unknown "colour" is ignored. The
  // configuration must be replaced before StartAdapter, which hands it to Init.
  config = services_test::MakeConfig(
      {{"own_opts", "conf=" + Base() + "/other.json;icon_url=" + Base() + "/i/;pic_url=" + Base() +
                        "/p/;conf=" + Base() + "/conf.json;colour=red"}});
  StartAdapter();
  EXPECT_EQ(wrapper.selfAd->mConfUrl(), Base() + "/conf.json");
  EXPECT_EQ(wrapper.selfAd->mIconUrl(), Base() + "/i/");
  EXPECT_EQ(wrapper.selfAd->mPicUrl(), Base() + "/p/");
  // Init registers a listener for the close message. If the second call added another, the single
  // message below would produce two events.
  wrapper.Init(canvas, config.get(), true,
               [this](AdBase*, AdBase::AdEvent event) { events.push_back(event); });
  ASSERT_TRUE(WaitIdle());
  // Sent directly in place of a closing dialog, so the test counts listeners without showing a
  // window.
  VantorSDK::PubSub::Broadcast(SelfAdInterstitial::kClosedMessage);
  EXPECT_EQ(events, std::vector<AdBase::AdEvent>{AdBase::ad_closed});
}

TEST_F(DialogTest, InitWithoutConfigurationStartsTheCatalogueOnTheDefaults) {
  // Without a configuration there are no options to read, but the catalogue and the close listener
  // must still be set up.
  wrapper.Init(canvas, nullptr, true, [this](AdBase*, AdBase::AdEvent event) { events.push_back(event); });
  ASSERT_NE(wrapper.selfAd, nullptr);
  EXPECT_EQ(wrapper.selfAd->mConfUrl(), server.BaseUrl() + "/selfad/remote_config/conf/normal.conf");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(server.RequestCount("/selfad/remote_config/conf/normal.conf"), 4);  // not published: 3 retries
  VantorSDK::PubSub::Broadcast(SelfAdInterstitial::kClosedMessage);
  EXPECT_EQ(events, std::vector<AdBase::AdEvent>{AdBase::ad_closed});  // the close listener is there
}

// The quit dialog.

struct QuitTest : DialogTest {
  void SetUp() override {
    // Creates the canvas and the configuration; without this call canvas would stay null.
    DialogTest::SetUp();
    engine::PhoneBridge::SetMoveTaskToBackHook([this] { ++sentToBack; });
  }
  // The catalogue holds the dialog, not the adapter, which is why one dialog is found again across
  // several quit requests.
  SelfAdQuitDialog* Quit() { return selfAd->quitDialog.get(); }
  int sentToBack = 0;
};

TEST_F(QuitTest, TheQuitDialogShowsAPromotionPictureOnceItLoaded) {
  StartAdapter();
  ASSERT_TRUE(VantorSDK::ShowPromoQuit(canvas));
  ASSERT_NE(Quit(), nullptr);
  // The dialog exists at once but keeps its content hidden, so no empty frame is seen while the
  // picture loads.
  EXPECT_FALSE(Quit()->uiChild->activeSelf());
  host.RunFrames(2);
  EXPECT_TRUE(Quit()->uiChild->activeSelf());
  EXPECT_EQ(Quit()->uiAdImage->image->sprite, PictureUrl());
  // %2C is the escaped comma in front of the placement, so the link names the quit dialog as its
  // source.
  EXPECT_NE(Quit()->adUnit->url.find("%2Cquit"), std::string::npos);
  ASSERT_TRUE(host.Click("Canvas/UIAdQuit/Panel/AdImage")) << host.lastError;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("id=com.a&referrer="), std::string::npos);
}

TEST_F(QuitTest, MoreAndCloseOnlyCloseExitAlsoSendsTheAppToTheBackground) {
  StartAdapter();
  struct Case {
    const char* button;
    int sentToBack;
  };
  for (const Case& c : std::vector<Case>{{"BtnMore", 0}, {"BtnClose", 0}, {"BtnExit", 1}}) {
    // The rows share one fixture, so the counter starts again at 0 for each button.
    sentToBack = 0;
    ASSERT_TRUE(VantorSDK::ShowPromoQuit(canvas));
    host.RunFrames(2);
    ASSERT_TRUE(host.Click(std::string("Canvas/UIAdQuit/Panel/") + c.button)) << c.button << host.lastError;
    host.RunFrames(1);
    // Closing hides the dialog and does not destroy it, so the pointer stays valid and the next
    // row shows the same one again.
    EXPECT_FALSE(Quit()->node()->activeSelf()) << c.button;
    EXPECT_EQ(sentToBack, c.sentToBack) << c.button;
    // None of the three buttons opens the promoted app; that takes a tap on the picture.
    EXPECT_TRUE(opened.empty()) << c.button;
  }
  EXPECT_EQ(Windows("UIAdQuit").size(), 1u);  // reused, not piled up
}

TEST_F(QuitTest, ASecondQuitRequestClosesTheShowingDialogInsteadOfMakingAnother) {
  StartAdapter();
  ASSERT_TRUE(VantorSDK::ShowPromoQuit(canvas));
  host.RunFrames(2);
  // Still true although it closes the dialog: the result says the request was handled, not that
  // the dialog is visible.
  ASSERT_TRUE(VantorSDK::ShowPromoQuit(canvas));
  host.RunFrames(1);
  EXPECT_FALSE(Quit()->node()->activeSelf());
  // The third request shows the same dialog again, so requests alternate between showing and
  // hiding.
  ASSERT_TRUE(VantorSDK::ShowPromoQuit(canvas));
  host.RunFrames(2);
  EXPECT_TRUE(Quit()->node()->activeSelf());
  EXPECT_EQ(Windows("UIAdQuit").size(), 1u);
  // Closing by a repeated request is no exit, so the app stays in front.
  EXPECT_EQ(sentToBack, 0);
}

TEST_F(QuitTest, WithoutAUnitNoQuitDialogIsMade) {
  // Nothing has been read, so no unit exists. False tells the caller that no promotion dialog took
  // the request.
  EXPECT_FALSE(VantorSDK::ShowPromoQuit(canvas));
  EXPECT_TRUE(Windows("UIAdQuit").empty());
}

}  // namespace

#include "services/ads/AdFacebook.h"

#include "engine/platform/PlatformInfo.h"
#include "services/ads/Config.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

namespace {

bool OnIPhone() {
  return engine::PlatformInfo::Kind() == engine::PlatformKind::iphone;
}

}  // namespace

void AdFacebook::RequestBanner() {
  // An empty id returns before any state changes, so bannerRequesting is not left set for a load
  // that will not happen.
  if (idBanner.empty()) {
    VantorUtils::Log("AdSdk Facebook RequestBanner banner id = null");
    return;
  }
  // The new view has loaded nothing yet, so ShowBanner must wait for its DidLoad.
  if (bannerAd) bannerLoaded = false;
  Retire(bannerAd, retiredBanners_);
  bannerRequesting = true;
  bannerAd = network_.MakeAdView(idBanner, AdNetworkFacebook::kBannerHeight);
  auto* view = bannerAd.get();
  view->Register(goParent.get());
  view->DidLoad = [this] {
    bannerRequesting = false;
    VantorUtils::Log("AdSdk Facebook Ad view loaded.");
    bannerLoaded = true;
    bannerFailedTimes = 0;
    SafeCallback(banner_loaded);
  };
  view->DidFail = [this, view](const std::string& error) {
    VantorUtils::Log("AdSdk Facebook Ad view failed to load with error: " + error);
    ++bannerFailedTimes;
    // Three attempts in a row: counts 1 and 2 load the same view again, and count 3 gives up and
    // clears the flag so that LoadBannerAgain can start over.
    if (bannerFailedTimes > 2) {
      bannerRequesting = false;
    } else {
      view->Load();
    }
    SafeCallback(banner_failed);
  };
  view->Load();
}

void AdFacebook::RequestInterstitial() {
  if (idInterstitail.empty()) {
    VantorUtils::Log("Facebook RequestBanner interstitail id = null");
    return;
  }
  Retire(interstitialAd, retiredInterstitials_);
  interstitialAd = network_.MakeInterstitial(idInterstitail);
  auto* ad = interstitialAd.get();
  ad->Register(goParent.get());
  ad->DidLoad = [this] {
    VantorUtils::Log("Facebook Interstitial ad loaded.");
    interstitialLoaded = true;
    interstitialFailedTimes = 0;
    SafeCallback(interstitial_loaded);
  };
  ad->DidFail = [this, ad](const std::string& error) {
    VantorUtils::Log("Facebook Interstitial ad failed to load with error: " + error);
    interstitialLoaded = false;
    ++interstitialFailedTimes;
    if (interstitialFailedTimes <= 2) ad->Load();
    SafeCallback(interstitial_failed);
  };
  ad->DidClick = [] { VantorUtils::Log("Facebook Interstitial ad clicked."); };
  // The loaded flag is not touched here because ShowInterstitial cleared it when the show began.
  // Listeners hear both close events before the next load starts.
  ad->DidClose = [this, ad] {
    VantorUtils::Log("Facebook Interstitial ad close.");
    SafeCallback(interstitial_closed);
    SafeCallback(ad_closed);
    // An iPhone placement object serves one show only.
    if (OnIPhone()) {
      RequestInterstitial();
    } else {
      ad->Load();
    }
  };
  ad->Load();
}

void AdFacebook::RequestVideo() {
  // Without an id the existing video object stays in place and no event is sent.
  if (idVideo.empty()) return;
  Retire(rewardedVideoAd, retiredVideos_);
  rewardedVideoAd = network_.MakeRewardedVideo(idVideo);
  auto* ad = rewardedVideoAd.get();
  ad->Register(goParent.get());
  ad->DidLoad = [this] {
    videoLoaded = true;
    rewardVideoFailedTimes = 0;
    VantorUtils::Log("Facebook RewardedVideo loaded. Click show to present!");
    SafeCallback(rewardvideo_loaded);
  };
  ad->DidFail = [this, ad](const std::string& error) {
    VantorUtils::Log("Facebook RewardedVideo failed. error: " + error);
    ++rewardVideoFailedTimes;
    // The same limit as for the other formats: the third failure in a row is reported but not
    // retried. The count returns to zero on a load.
    if (rewardVideoFailedTimes <= 2) ad->Load();
    SafeCallback(rewardvideo_failed);
  };
  ad->WillLogImpression = [this, ad] {
    VantorUtils::Log("Facebook RewardedVideo ad logged impression.");
    // The next video is fetched while this one plays.
    videoLoaded = false;
    ad->Load();
  };
  ad->DidClick = [] { VantorUtils::Log("Facebook RewardedVideo ad clicked."); };
  // Completion alone reports the reward, so it does not depend on when the close arrives and needs
  // no pairing flags.
  ad->Complete = [this] {
    VantorUtils::Log("Facebook RewardedVideo ad completed.");
    SafeCallback(rewardvideo_finished);
  };
  ad->DidClose = [this, ad] {
    VantorUtils::Log("Facebook RewardedVideo ad closed.");
    SafeCallback(rewardvideo_closed);
    SafeCallback(ad_closed);
    if (OnIPhone()) {
      RequestVideo();
    } else {
      ad->Load();
    }
  };
  ad->Load();
}

void AdFacebook::ShowBanner() {
  // Position is chosen at each show, so the current setting applies to a view that was loaded
  // earlier.
  if (!bannerLoaded || !bannerAd) return;
  bannerAd->Show(Config::BannerAtTop() ? AdNetworkFacebook::Position::top
                                       : AdNetworkFacebook::Position::bottom);
}

void AdFacebook::HideBanner() {
  if (!bannerAd) return;
  // A hidden view of this network is gone for good; a fresh one is asked for at once.
  bannerLoaded = false;
  Retire(bannerAd, retiredBanners_);
  // This also sets bannerRequesting when a banner id exists, which keeps LoadBannerAgain from
  // asking for another view while this one loads.
  RequestBanner();
}

void AdFacebook::ShowInterstitial() {
  if (!interstitialLoaded || !interstitialAd) return;
  SafeCallback(ad_will_open);
  const bool shown = interstitialAd->Show();
  interstitialLoaded = false;
  if (shown) return;
  // The opening was announced; a show that did not start must still end, or the caller waits for good.
  // The placement is asked again, so the format is not lost for the run.
  VantorUtils::Log("Facebook Interstitial ad show refused; loading it again.");
  SafeCallback(ad_closed);
  interstitialAd->Load();
}

void AdFacebook::ShowRewardedVideo() {
  if (!videoLoaded || !rewardedVideoAd) return;
  SafeCallback(ad_will_open);
  if (rewardedVideoAd->Show()) return;
  VantorUtils::Log("Facebook RewardedVideo show refused; loading it again.");
  videoLoaded = false;
  SafeCallback(ad_closed);
  rewardedVideoAd->Load();
}

void AdFacebook::LoadBannerAgain() {
  // Makes a whole new view instead of reloading the old one. The failure count carries over, so
  // after three failures each call gets one attempt until a load succeeds.
  if (!bannerRequesting) RequestBanner();
}

}  // namespace VantorSDK

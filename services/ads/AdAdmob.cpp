#include "services/ads/AdAdmob.h"

#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "services/ads/Config.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

namespace {

std::string Counter(int32_t times) {
  return std::to_string(times) + ", maxRetryTimes: " + std::to_string(AdBase::maxRetryTimes);
}

bool OnIPhone() {
  return engine::PlatformInfo::Kind() == engine::PlatformKind::iphone;
}

}  // namespace

AdNetworkAdmob::Request AdAdmob::NewRequest() {
  if (!testDeviceId.empty()) network_.SetTestDeviceIds({testDeviceId});
  AdNetworkAdmob::Request request;
  if (!gdprAgreeState) request.extras.insert_or_assign("npa", "1");
  return request;
}

// Static, so one plain function serves all three formats. Micros are millionths of the currency
// unit: 1500000 means 1.5.
void AdAdmob::LogPaid(const AdNetworkAdmob::AdValue& value) {
  VantorUtils::Log(
      "HandleAdPaidEvent received with ad value (in micros):" + std::to_string(value.valueMicros) +
      ", precision: " + std::to_string(value.precision) + ", currency:" + value.currencyCode);
}

void AdAdmob::RequestBanner() {
  bannerRequesting = true;
  // Destroy has to come before Retire, which moves the pointer out and leaves bannerView null.
  if (bannerView) bannerView->Destroy();
  Retire(bannerView, retiredBanners_);
  if (forTest_) idBanner = AdNetworkAdmob::kTestBannerId;
  engine::Log::Info("Admob banner id" + idBanner);
  bannerView = network_.MakeBannerView(
      idBanner, Config::BannerAtTop() ? AdNetworkAdmob::Position::top : AdNetworkAdmob::Position::bottom);
  // The callbacks capture this raw pointer because bannerView may point to a newer object by the
  // time they run.
  auto* view = bannerView.get();
  view->OnBannerAdLoaded = [this] {
    bannerFailedTimes = 0;
    bannerRequesting = false;
    bannerLoaded = true;
    // A loaded banner stays hidden until the mediation core shows it.
    HideBanner();
    SafeCallback(banner_loaded);
  };
  view->OnAdPaid = &AdAdmob::LogPaid;
  view->OnBannerAdLoadFailed = [this, view](const std::string& error) {
    // The count is logged before it is raised, so the first failure prints 0.
    VantorUtils::Log("AdSdk RequestBanner OnAdFailedToLoad error: " + error +
                     ", bannerFailedTimes: " + Counter(bannerFailedTimes));
    ++bannerFailedTimes;
    // Failures one and two load again at once; the third makes the count 3 and clears
    // bannerRequesting, which lets LoadBannerAgain through. The count stays until a load succeeds,
    // so each later call then gets a single attempt: a failure makes it 4 and stops again.
    // Listeners hear banner_failed for every failure, retried or not.
    if (bannerFailedTimes > 2) {
      bannerRequesting = false;
    } else {
      view->LoadAd(NewRequest());
    }
    SafeCallback(banner_failed);
  };
  view->LoadAd(NewRequest());
}

void AdAdmob::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  Retire(interstitial, retiredInterstitials_);
  if (forTest_) idInterstitail = AdNetworkAdmob::kTestInterstitialId;
  interstitial = network_.MakeInterstitial(idInterstitail);
  auto* ad = interstitial.get();
  ad->OnAdLoaded = [this] {
    engine::Log::Info("AdSdk Admob interstitial OnAdLoaded");
    interstitialLoaded = true;
    interstitialFailedTimes = 0;
    SafeCallback(interstitial_loaded);
  };
  ad->OnAdFailedToLoad = [this, ad](const std::string& error) {
    VantorUtils::Log("AdSdk Admob interstitial OnAdFailedToLoad error: " + error +
                     ", interstitialFailedTimes: " + Counter(interstitialFailedTimes));
    interstitialLoaded = false;
    ++interstitialFailedTimes;
    if (interstitialFailedTimes <= 2) ad->LoadAd(NewRequest());
    SafeCallback(interstitial_failed);
  };
  ad->OnAdOpening = [this] {
    VantorUtils::Log("AdSdk Admob interstitial OnAdOpening");
    SafeCallback(interstitial_opened);
  };
  ad->OnAdPaid = &AdAdmob::LogPaid;
  // On an iPhone the nested request moves this very object into the retired list while its
  // callback is still running; elsewhere the same object loads again. Either way the next load
  // starts before listeners hear of the close.
  ad->OnAdClosed = [this, ad] {
    VantorUtils::Log("AdSdk Admob interstitial OnAdClosed");
    interstitialLoaded = false;
    // An iPhone interstitial object serves one show only.
    if (OnIPhone()) {
      RequestInterstitial();
    } else {
      ad->LoadAd(NewRequest());
    }
    SafeCallback(interstitial_closed);
    SafeCallback(ad_closed);
  };
  ad->LoadAd(NewRequest());
}

void AdAdmob::RequestVideo() {
  if (forTest_) idVideo = AdNetworkAdmob::kTestRewardedId;
  if (idVideo.empty()) return;
  Retire(rewardedAd, retiredRewarded_);
  rewardedAd = network_.MakeRewarded(idVideo);
  auto* ad = rewardedAd.get();
  ad->OnAdLoaded = [this] {
    VantorUtils::Log("AdSdk Admob rewardvideo OnAdLoaded");
    rewardVideoFailedTimes = 0;
    SafeCallback(rewardvideo_loaded);
  };
  ad->OnAdPaid = &AdAdmob::LogPaid;
  ad->OnAdFailedToLoad = [this, ad](const std::string& error) {
    VantorUtils::Log("AdSdk Admob rewardvideo OnAdFailedToLoad error: " + error +
                     ", rewardVideoFailedTimes: " + Counter(rewardVideoFailedTimes));
    ++rewardVideoFailedTimes;
    if (rewardVideoFailedTimes <= 2) ad->LoadAd(NewRequest());
    SafeCallback(rewardvideo_failed);
  };
  // Each callback is bound to the object that fires it: a reward or close that a video reports after the
  // next video was shown belongs to no video on screen and pays nothing.
  const uint64_t serial = ++videoSerial_;
  ad->OnAdOpening = [this, serial] {
    if (serial != shownVideo_) return;
    // Both flags start clear for every video, so a close without a reward never carries over to the
    // next video's reward.
    getReward = false;
    hasRewardClosed = false;
    SafeCallback(rewardvideo_opened);
    VantorUtils::Log("AdSdk Admob rewardvideo OnAdOpening");
  };
  ad->OnUserEarnedReward = [this, serial] {
    if (serial != shownVideo_) {
      VantorUtils::Log("AdSdk Admob rewardvideo OnAdRewarded of an earlier video; not paid");
      return;
    }
    VantorUtils::Log("AdSdk Admob rewardvideo OnAdRewarded");
    getReward = true;
    if (hasRewardClosed) {
      SafeCallback(rewardvideo_finished);
      hasRewardClosed = false;
      getReward = false;
    }
  };
  ad->OnAdClosed = [this, serial] {
    if (serial != shownVideo_) {
      VantorUtils::Log("AdSdk Admob rewardvideo OnAdClosed of an earlier video; ignored");
      return;
    }
    VantorUtils::Log("AdSdk Admob rewardvideo OnAdClosed");
    hasRewardClosed = true;
    if (getReward) {
      SafeCallback(rewardvideo_finished);
      getReward = false;
      hasRewardClosed = false;
    }
    SafeCallback(rewardvideo_closed);
    SafeCallback(ad_closed);
    SafeCallback(rewardvideo_request);
    RequestVideo();
  };
  ad->LoadAd(NewRequest());
}

void AdAdmob::ShowBanner() {
  if (bannerLoaded && bannerView) bannerView->Show();
}

void AdAdmob::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdAdmob::ShowInterstitial() {
  if (!IsInterstitalLoaded()) return;
  SafeCallback(ad_will_open);
  interstitial->Show();
  // A shown ad is no longer loaded: one still loaded was refused (another full-screen ad is up). The
  // opening was announced, so the show must still end; the ad stays loaded for the next show.
  if (interstitial && interstitial->IsLoaded()) {
    VantorUtils::Log("AdSdk Admob interstitial show refused by the network");
    SafeCallback(ad_closed);
  }
}

void AdAdmob::ShowRewardedVideo() {
  if (!IsVideoLoaded()) return;
  // From here on only this object's reward and close count, and they start clear.
  shownVideo_ = videoSerial_;
  getReward = false;
  hasRewardClosed = false;
  SafeCallback(ad_will_open);
  rewardedAd->Show();
  if (rewardedAd && rewardedAd->IsLoaded()) {
    VantorUtils::Log("AdSdk Admob rewardvideo show refused by the network");
    SafeCallback(ad_closed);
  }
}

void AdAdmob::LoadBannerAgain() {
  // The flag prevents a second load on a view that is still loading or retrying. It is cleared by
  // a load or by the third failure.
  if (bannerRequesting || !bannerView) return;
  bannerRequesting = true;
  bannerView->LoadAd(NewRequest());
}

}  // namespace VantorSDK

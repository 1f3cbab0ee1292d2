#include "services/ads/AdSdk.h"

#include <optional>

#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/PhoneBridge.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/Random.h"
#include "services/ads/AdLogicManager.h"
#include "services/ads/DataGDPRConfirm.h"
#include "services/ads/RateController.h"
#include "services/ads/UIGDPRConfirmDialog.h"
#include "services/ads/UIQuitWindow.h"
#include "services/ads/WatchDog.h"
#include "services/core/GameSaveData.h"
#include "services/core/PubSub.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {
namespace {

const char* Flag(bool value) {
  return value ? "True" : "False";
}

// The value of the first pair with the name; absent when there is none.
std::optional<std::string> First(const AdConfig::Options& options, const char* name) {
  for (const auto& [key, value] : options) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// %XX sequences decoded; a malformed one is kept as it stands.
std::string UrlDecode(const std::string& text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%2F" becomes 2 * 16 + 15 = 47, a slash, while a "%2"
    // at the end stays as it is. A plus sign is not turned into a space.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex(text[i + 1]), low = hex(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

double MinutesBetween(const engine::LocalDateTime& from, const engine::LocalDateTime& to) {
  return static_cast<double>(engine::SecondsSinceEpoch(to) - engine::SecondsSinceEpoch(from)) / 60.0;
}

engine::Routine RelayEvent(engine::Ref<AdSdk> sdk, AdBase* ad, AdBase::AdEvent event) {
  // The frame's wait lets the network callback that raised the event return before listeners act
  // on it. The AdSdk may be gone by then, hence the test.
  co_await engine::NextFrame();
  if (!sdk) co_return;
  SafeBroadcast<AdBase*, AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT, ad, event);
  if (event == AdBase::rewardvideo_finished) {
    if (sdk->rewardedVideoFinishCallback) {
      // The callback is moved out and the member cleared before the call, so a callback that
      // starts the next video can store its own without losing it afterwards. Clearing is explicit
      // because a moved-from std::function has an unspecified value.
      auto callback = std::move(sdk->rewardedVideoFinishCallback);
      sdk->rewardedVideoFinishCallback = nullptr;
      callback();
    } else {
      SafeBroadcast(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);
    }
  }
}

engine::Routine DelayedShow(engine::Ref<AdSdk> sdk, std::weak_ptr<AdBase> chosen) {
  int delay = sdk && sdk->adConfig ? sdk->adConfig->delay : 0;
  if (delay <= 0) {
    co_await engine::NextFrame();
  } else {
    co_await engine::Seconds(engine::Random::Shared().Range(0.0f, static_cast<float>(delay)));
  }
  auto ad = chosen.lock();
  if (!sdk) co_return;
  // The draw was made before the wait: an ad that is gone by now is a refusal the caller must hear of.
  if (!ad || !ad->IsInterstitalLoaded()) {
    VantorUtils::Log("AdSdk ShowInterstitial: the chosen interstitial is no longer loaded");
    sdk->FullScreenEnded(ad.get());
    SafeBroadcast(AdSdk::MESSAGE_ADSDK_CANCEL_EVENT);
    co_return;
  }
  if (sdk->mute) ad->SetMute();
  SafeBroadcast<AdBase*, AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT, ad.get(), AdBase::interstitial_opened);
  ad->ShowInterstitial();
}

}  // namespace

void AdSdk::Awake() {
  pauseDT = engine::LocalClock::Shared().Now();
  lastDT = pauseDT;
}

AdBase* AdSdk::FullScreenAd() const {
  return fullScreenAd_.lock().get();
}

bool AdSdk::FullScreenBusy(const std::string& what) {
  std::shared_ptr<AdBase> up = fullScreenAd_.lock();
  if (!up) return false;
  VantorUtils::Log("AdSdk " + what + " refused: a full-screen ad of " + up->ToString() + " is showing");
  return true;
}

void AdSdk::FullScreenStarted(AdBase* ad) {
  for (const auto& candidate : adList) {
    if (candidate.get() == ad) fullScreenAd_ = candidate;
  }
}

void AdSdk::FullScreenEnded(AdBase* ad) {
  if (ad == nullptr || ad == FullScreenAd()) fullScreenAd_.reset();
}

// A missing WatchDog counts as closed, so ads are refused until there is one to say otherwise.
bool AdSdk::GateClosed() {
  WatchDog* dog = WatchDog::Instance();
  if (dog && !dog->isDog()) return false;
  VantorUtils::Log("WatchDog is bad state: True");
  return true;
}

bool AdSdk::RateGateHolds() {
  // The condition applies only when ad_after_rate is 1. It then holds ads back until the player
  // has rated, and also while there is no RateController to ask.
  if (adAfterRate != 1) return false;
  RateController* rate = RateController::Instance();
  return !rate || !rate->rated();
}

void AdSdk::Cancel() {
  SafeBroadcast(MESSAGE_ADSDK_CANCEL_EVENT);
}

void AdSdk::InitWidgets(engine::Node* root) {
  canvasGo = root;
  VantorUtils::GetAllPackages();
}

void AdSdk::InitAds(engine::Node* root) {
  canvasGo = root;
  // Adapters are made once; a later call, such as one with a new canvas, only moves the existing
  // ones under the new root.
  if (isAdInited) {
    engine::Log::Info("AdSdk Already init ads!");
    for (const auto& ad : adList) ad->ChangeParent(root);
    return;
  }
  // Set before the platform test, so a repeated call elsewhere also ends in the branch above.
  // There adConfig stays null, which IsAdConfInited reports as not ready.
  isAdInited = true;
  pauseDT = engine::LocalClock::Shared().Now();
  lastDT = pauseDT;
  // Only the phone platforms have ad networks; elsewhere every format stays refused.
  const engine::PlatformKind kind = engine::PlatformInfo::Kind();
  if (kind != engine::PlatformKind::android && kind != engine::PlatformKind::iphone) return;
  adConfig = std::make_unique<AdConfig>();
  StartRoutine(ConfigurationRoutine());
}

engine::Routine AdSdk::ConfigurationRoutine() {
  // The test comes first, so the first read is 0.1 s after the start.
  while (!adConfig->isInit) {
    co_await engine::Seconds(0.1);
    adConfig->Init();
  }
  // From here on isInit is true, which the option readers below depend on; run earlier, they would
  // return their defaults and a redirect or skipped version would go unnoticed.
  if (IsForceRedirect()) {
    const std::string url = GetRedirectUrl();
    // The link opener takes only its allowed schemes and logs a refusal.
    if (!url.empty()) engine::LinkOpener::Open(UrlDecode(url));
  }
  // A skipped version gets no adapters at all; the switches below are still read.
  if (!IsSkipAd()) {
    if (AdConfig::hasAdmobBidding) {
      // Wait for the first network's bidding report, about 5 s at most (51 waits of 0.1 s).
      float waited = 0.0f;
      while (!AdConfig::admobBiddingReady && waited < 5.0f) {
        waited += 0.1f;
        co_await engine::Seconds(0.1);
      }
    }
    StartRoutine(StartAdsRoutine());
  }
  ReadAppSwitches();
}

void AdSdk::ReadAppSwitches() {
  // The current value is the fallback for a number that cannot be read. A repeated name takes its
  // last value here, whereas First takes the first.
  for (const auto& [name, value] : adConfig->GetAppOpts()) {
    if (name == "switch_menu") {
      switchMenu = VantorUtils::ParserInt(value, switchMenu);
    } else if (name == "ad_after_rate") {
      adAfterRate = VantorUtils::ParserInt(value, adAfterRate);
    } else if (name == "contact_email") {
      email = value;
    }
  }
}

bool AdSdk::ConsentPending() const {
  if (AdLogicManager* logic = AdLogicManager::Instance(); logic && logic->ConsentWaiting()) return true;
  return consentDialog && consentDialog->GetDialogActiveSelf() &&
         consentDialog->state() != UIDialog::WILL_CLOSE;
}

engine::Routine AdSdk::StartAdsRoutine() {
  // The adapters get the player's answer, so a consent dialog on screen is waited for first.
  if (ConsentPending()) {
    VantorUtils::Log("AdSdk InitAds waits for the consent answer");
    co_await engine::Until([this] { return !ConsentPending(); });
  }
  DataGDPRConfirm* consent = DataGDPRConfirm::Instance();
  const bool gdprConsent = consent ? consent->GetGDPRAgreeState() : GDPRConfirm{}.agree;
  // Copied because the loop waits a frame per provider, and a change to the configuration's list
  // meanwhile could invalidate its iterators.
  const std::vector<std::string> providers = adConfig->providers;
  engine::Ref<AdSdk> self(this);
  for (const std::string& key : providers) {
    engine::Log::Info("AdSdk InitAds ad = " + key);
    AdInitObject object;
    object.adName = key;
    object.adConfig = adConfig.get();
    object.gdprConsent = gdprConsent;
    object.canvasGo = canvasGo;
    object.OnAdEvent = [self](AdBase* ad, AdBase::AdEvent event) {
      if (self) self->OnAdEvent(ad, event);
    };
    // The object lives only for this pass of the loop, so a receiver must take what it needs from
    // it and not keep the pointer.
    SafeBroadcast<AdInitObject*>(MESSAGE_ADSDK_INIT, &object);
    if (key == "own") {
      showSelfAd = true;
      MakeSelfAdWrapper(gdprConsent);
    }
    co_await engine::NextFrame();
  }
}

void AdSdk::MakeSelfAdWrapper(bool gdprConsent) {
  std::shared_ptr<AdBase> own = promo.makeOwnAdapter ? promo.makeOwnAdapter() : nullptr;
  if (!own) {
    VantorUtils::Log("AdSdk own provider configured; this build has no cross-promotion adapter");
    return;
  }
  engine::Ref<AdSdk> self(this);
  // Initialised before it joins adList, so the selection loops never meet this adapter without its
  // settings.
  own->Init(canvasGo.get(), adConfig.get(), gdprConsent, [self](AdBase* ad, AdBase::AdEvent event) {
    if (self) self->OnAdEvent(ad, event);
  });
  SetAdList(std::move(own));
}

void AdSdk::SetAdList(std::shared_ptr<AdBase> ad) {
  // Null is dropped here because the loops over adList use its entries without a test.
  if (ad) adList.push_back(std::move(ad));
}

bool AdSdk::IsAdConfInited() const {
  return adConfig && adConfig->isInit;
}

bool AdSdk::IsShowProvider(const std::string& key) const {
  if (!IsAdConfInited()) return false;
  for (const auto& provider : adConfig->providers) {
    if (provider == key) return true;
  }
  return false;
}

std::string AdSdk::GetOnlineParam(const std::string& key) const {
  return IsAdConfInited() ? adConfig->GetValue(key) : std::string();
}

AdConfig::Options AdSdk::GetRemoteConfig(const std::string& key) const {
  return AdConfig::ParserParams(GetOnlineParam(key));
}

void AdSdk::OnPause() {
  pauseDT = engine::LocalClock::Shared().Now();
  // showBanner is left as it is, unlike in HideBanner, so OnResume can bring the banner back.
  if (currentBanner) {
    currentBanner->HideBanner();
    currentBanner = nullptr;
  }
}

void AdSdk::OnResume() {
  DoShowBanner();
  if (!adConfig) return;
  double minutes = MinutesBetween(pauseDT, engine::LocalClock::Shared().Now());
  if (minutes < adConfig->menuVideoInterval) return;
  VantorUtils::Log("AdSdk OnResume ts.TotalMinutes: " + std::to_string(minutes) + ", ready to play video!");
  // Counts the resume as a video moment, so ShowSwitchMenuVideo starts its interval afresh. The
  // message below goes out in either case, and no video is shown here.
  if (adConfig->resumeVideo == 1 && IsVideoReady()) {
    lastDT = engine::LocalClock::Shared().Now();
    SaveLastDT();
  }
  SafeBroadcast<int>(MESSAGE_ADSDK_OPEN_ADS_LOADED, adConfig->resumeVideo);
}

void AdSdk::DebugFunction() {
  for (const auto& ad : adList) {
    VantorUtils::Log("AdSdk ad = " + ad->ToString() + ", IsInterstitalLoaded = " +
                     Flag(ad->IsInterstitalLoaded()) + ", IsVideoLoaded = " + Flag(ad->IsVideoLoaded()) +
                     ", IsBannerLoaded = " + Flag(ad->IsBannerLoaded()));
  }
}

void AdSdk::OnAdEvent(AdBase* ad, AdBase::AdEvent event) {
  if (event == AdBase::ad_closed) FullScreenEnded(ad);
  StartRoutine(RelayEvent(engine::Ref<AdSdk>(this), ad, event));
}

void AdSdk::ShowBanner() {
  // The wish is kept even if nothing can be shown yet; OnResume tries again on the strength of it.
  showBanner = true;
  DoShowBanner();
}

void AdSdk::DoShowBanner() {
  if (GateClosed()) return;
  if (!IsAdConfInited() || !adConfig->showBanner || RateGateHolds() || !showBanner) return;
  AdBase* best = nullptr;
  for (const auto& ad : adList) {
    if (ad->IsBannerLoaded()) {
      // The comparison is strict, so on a tie the adapter earlier in the list stays: priorities 3,
      // 5, 5 pick the second.
      if (!best || best->priorityBanner < ad->priorityBanner) best = ad.get();
      VantorUtils::Log("AdSdk ad = " + ad->ToString() +
                       ", IsBannerLoaded = True, priority = " + std::to_string(ad->priorityBanner));
    } else {
      VantorUtils::Log("AdSdk ad = " + ad->ToString() + ", IsBannerLoaded = False, LoadBannerAgain!");
    }
  }
  if (!best) return;
  VantorUtils::Log("AdSdk Refresh banner!");
  std::string currentKey = currentBanner ? currentBanner->ToString() : std::string();
  // Compared by provider key: the same provider is shown again without a hide first, while a
  // different one must replace the old banner or two could be on screen.
  if (best->ToString() != currentKey) {
    VantorUtils::Log("AdSdk Hide Current banner!");
    if (currentBanner) {
      currentBanner->HideBanner();
      currentBanner = nullptr;
    }
  }
  currentBanner = best;
  best->ShowBanner();
}

void AdSdk::HideBanner() {
  showBanner = false;
  if (currentBanner) {
    currentBanner->HideBanner();
    currentBanner = nullptr;
  }
}

bool AdSdk::CanShowInterstitial(int times) {
  WatchDog* dog = WatchDog::Instance();
  if (!dog || dog->isDog()) {
    VantorUtils::Log("AdSdk WatchDog is bad");
    VantorUtils::Log("WatchDog is bad state: True");
    Cancel();
    return false;
  }
  if (!IsAdConfInited() || !adConfig->showInterstitial) {
    VantorUtils::Log("AdSdk IsAdConfInited false");
    Cancel();
    return false;
  }
  const int interval = adConfig->showInterval;
  const bool editorHost = engine::PlatformInfo::Kind() == engine::PlatformKind::editor;
  // The test for an interval below 1 comes first because a remainder by 0 is undefined. With an
  // interval of 3, counts 3 and 6 pass and 4 and 5 do not; 0 passes too.
  if (interval < 1 || times % interval != 0 || editorHost) {
    VantorUtils::Log("AdSdk times not match");
    return false;
  }
  if (RateGateHolds()) {
    VantorUtils::Log("AdSdk RateController false");
    Cancel();
    return false;
  }
  if (adList.empty()) {
    VantorUtils::Log("AdSdk adList.Count is zero");
    Cancel();
    return false;
  }
  return true;
}

void AdSdk::ShowSmartInterstitial(int times) {
  VantorUtils::Log("AdSdk ShowSmartInterstitial");
  if (!CanShowInterstitial(times)) {
    Cancel();
    return;
  }
  VantorUtils::Log("AdSdk CanShowInterstitial");
  ShowInterstitial();
}

// Each entry holds the running total up to and including its adapter. Priorities 2, 3 and 5 give
// 2, 5 and 10; a draw of 4 passes 10 and 5 from the back, stops at 2 and so picks the second. A
// higher priority covers a wider range of draws. An adapter of priority 0 adds no range and is not
// picked, and an empty list or a total of 0 returns null.
AdBase* AdSdk::Choose(const std::vector<std::pair<int, AdBase*>>& weighted, int total) {
  int r = total > 0 ? engine::Random::Shared().Range(0, total) : 0;
  AdBase* candidate = nullptr;
  for (auto it = weighted.rbegin(); it != weighted.rend(); ++it) {
    if (r < it->first) {
      candidate = it->second;
    } else {
      break;
    }
  }
  return candidate;
}

void AdSdk::ShowInterstitial() {
  WatchDog* dog = WatchDog::Instance();
  if (!dog || dog->isDog()) {
    VantorUtils::Log("AdSdk WatchDog is bad");
    VantorUtils::Log("WatchDog is bad state: True");
    Cancel();
    return;
  }
  if (!IsAdConfInited() || !adConfig->showInterstitial) {
    VantorUtils::Log("AdSdk IsAdConfInited false");
    Cancel();
    return;
  }
  if (RateGateHolds()) {
    VantorUtils::Log("AdSdk RateController false");
    Cancel();
    return;
  }
  // One full-screen ad at a time: a network asked to show over another one shows nothing.
  if (FullScreenBusy("ShowInterstitial")) {
    Cancel();
    return;
  }
  if (adList.empty()) {
    VantorUtils::Log("AdSdk adList.Count is zero");
    Cancel();
  }
  std::vector<std::pair<int, AdBase*>> weighted;
  int total = 0;
  for (const auto& ad : adList) {
    bool loaded = ad->IsInterstitalLoaded();
    if (loaded) {
      total += ad->priorityInterstitial;
      weighted.emplace_back(total, ad.get());
    }
    VantorUtils::Log("AdSdk ad = " + ad->ToString() + ", IsInterstitalLoaded = " + Flag(loaded) +
                     ", InterstitalPriority = " + std::to_string(ad->priorityInterstitial) +
                     ", total = " + std::to_string(total));
  }
  AdBase* chosen = Choose(weighted, total);
  if (!chosen) {
    Cancel();
    return;
  }
  VantorUtils::Log("AdSdk ShowInterstitial");
  // Taken from the draw on, so a second request during the delayed show is refused too.
  FullScreenStarted(chosen);
  for (const auto& ad : adList) {
    if (ad.get() == chosen) StartRoutine(DelayedShow(engine::Ref<AdSdk>(this), ad));
  }
}

bool AdSdk::IsVideoReady() {
  for (const auto& ad : adList) {
    if (ad->IsVideoLoaded()) return true;
  }
  return false;
}

bool AdSdk::canWatchVideo() {
  if (GateClosed()) return false;
  // The same limit as in ShowRewardedVideo; the two must stay in step or a video offered here
  // could be refused there. At a limit of 5 a count of 5 passes and 6 does not.
  return IsAdConfInited() && adConfig->showRewardedVideo && adConfig->showVideoTimes >= PopVideoTimes &&
         IsVideoReady();
}

void AdSdk::ShowRewardedVideo(std::function<void()> callback) {
  if (GateClosed()) {
    Cancel();
    return;
  }
  if (!IsAdConfInited() || !adConfig->showRewardedVideo || PopVideoTimes > adConfig->showVideoTimes) {
    Cancel();
    return;
  }
  // Neither shown nor counted while another full-screen ad is up.
  if (FullScreenBusy("ShowRewardedVideo")) {
    Cancel();
    return;
  }
  if (adList.empty()) Cancel();
  std::vector<std::pair<int, AdBase*>> weighted;
  int total = 0;
  for (const auto& ad : adList) {
    bool loaded = ad->IsVideoLoaded();
    if (loaded) {
      total += ad->priorityVideo;
      weighted.emplace_back(total, ad.get());
    }
    engine::Log::Info("AdSdk ad = " + ad->ToString() + ", IsVideoLoaded = " + Flag(loaded) + ", priority = " +
                      std::to_string(ad->priorityVideo) + ", total = " + std::to_string(total));
  }
  AdBase* chosen = Choose(weighted, total);
  if (!chosen) {
    Cancel();
    return;
  }
  if (mute) chosen->SetMute();
  rewardedVideoFinishCallback = std::move(callback);
  FullScreenStarted(chosen);
  chosen->ShowRewardedVideo();
  PopVideoTimes += 1;
  SafeBroadcast<AdBase*, AdBase::AdEvent>(MESSAGE_ADSDK_EVENT, chosen, AdBase::rewardvideo_opened);
}

void AdSdk::SaveLastDT() {
  if (GameSaveData* store = GameSaveData::Instance())
    store->Save(kLastDTKey, engine::FormatLocalDateTime(lastDT));
}

void AdSdk::LoadLastDT() {
  GameSaveData* store = GameSaveData::Instance();
  if (!store || !store->Exist(kLastDTKey)) return;
  std::string error;
  auto text = store->Load<std::string>(kLastDTKey, &error);
  if (!text && error.empty()) return;  // stored empty: nothing saved yet
  engine::LocalDateTime stored;
  // Only the form SaveLastDT writes is read back, so one stored text has one meaning.
  if (text && engine::ParseLocalDateTime(*text, stored, &error) &&
      engine::FormatLocalDateTime(stored) == *text) {
    lastDT = stored;
    return;
  }
  if (error.empty()) error = "not in the form YYYY-MM-DDTHH:MM:SS";
  // Kept under a backup key (one log line), then replaced by the moment in memory so it is read once.
  store->SetAside(kLastDTKey, error);
  SaveLastDT();
}

void AdSdk::ShowSwitchMenuVideo() {
  if (GateClosed()) return;
  if (!IsAdConfInited() || !adConfig->showRewardedVideo || RateGateHolds()) return;
  // A stored moment that cannot be read back counts as absent: the one in memory is used.
  LoadLastDT();
  engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  // Strictly more than the interval is needed: with 3, exactly 3 minutes is too soon. A ready
  // video is required as well, so the moment is not used up with nothing to show.
  if (MinutesBetween(lastDT, now) > adConfig->menuVideoInterval && IsVideoReady()) {
    lastDT = now;
    SaveLastDT();
    ShowRewardedVideo(nullptr);
  }
}

void AdSdk::ShowQuit() {
  // With the gate open and the own provider running, the promotion quit dialog takes this place when
  // the catalogue has an app for it. Otherwise the plain quit window.
  const WatchDog* dog = WatchDog::Instance();
  if (dog && !dog->isDog() && showSelfAd && promo.showQuit && promo.showQuit(canvasGo.get())) return;
  // One quit window for the run: a closed one only hides, and the next request shows it again; a
  // request while it shows closes it.
  UIQuitWindow* window = uiQuit.get();
  if (window && window->GetDialogActiveSelf()) {
    window->Cancel();
    return;
  }
  if (!window) window = UIDialog::Create<UIQuitWindow>(canvasGo.get(), "UIQuitWindow");
  if (!window) {
    SentToBack();
    return;
  }
  uiQuit = window;
  window->Show();
}

void AdSdk::SentToBack() {
  if (engine::PlatformInfo::Kind() != engine::PlatformKind::android) return;
  engine::PhoneBridge::MoveTaskToBack();
}

void AdSdk::ShowRate() {
  engine::LinkOpener::Open("market://details?id=" + engine::PlatformInfo::ApplicationId());
}

int AdSdk::GetRatePopTimes() {
  if (!IsAdConfInited()) return 0;
  const auto value = First(adConfig->GetAppOpts(), "rate_pop");
  return value ? VantorUtils::ParserInt(*value, 0) : 0;
}

bool AdSdk::IsForceRedirect() {
  if (!IsAdConfInited()) return false;
  const auto value = First(adConfig->GetAppOpts(), "force_redirect");
  if (!value) return false;
  // Stored as a side effect, which GetRedirectType relies on; an absent option returns above and
  // leaves the earlier type in place.
  redirectType = VantorUtils::ParserInt(*value, 0);
  return redirectType > 0;
}

int AdSdk::GetRedirectType() {
  IsForceRedirect();
  return redirectType;
}

std::string AdSdk::GetRedirectUrl() {
  if (!IsAdConfInited()) return "";
  const auto value = First(adConfig->GetAppOpts(), "redirect_url");
  return value ? *value : std::string();
}

bool AdSdk::IsSkipAd() {
  if (!IsAdConfInited()) return false;
  const auto value = First(adConfig->GetAppOpts(), "skip_ad");
  if (!value) return false;
  const std::string& version = engine::PlatformInfo::Version();
  VantorUtils::Log("AdSdk Application.version = " + version + ", skip_ad version = " + *value);
  // An exact text comparison: "1.2" does not match "1.2.0", and only one version can be named.
  return *value == version;
}

float AdSdk::GetAdLoadingDuration() {
  if (!IsAdConfInited()) return 1.0f;
  const auto value = First(adConfig->GetAppOpts(), "ad_loading");
  if (!value) return 1.0f;
  int n = VantorUtils::ParserInt(*value, 1);
  VantorUtils::Log("AdSdk ad_loading duration = " + std::to_string(n));
  return static_cast<float>(n);
}

std::string AdSdk::GetFbShareUrl() {
  if (!IsAdConfInited()) return kDefaultShareUrl;
  const std::string* url = nullptr;
  auto options = adConfig->GetFBShareOpts();
  for (const auto& [key, value] : options) {
    if (key == "url") url = &value;  // the last one counts
  }
  return url ? *url : std::string(kDefaultShareUrl);
}

std::vector<int> AdSdk::GetNotificationContent() {
  std::vector<int> spans = {24, 72, 120, 360, 480, 600};
  if (!IsAdConfInited()) return spans;
  bool reading = false;
  for (const auto& [key, value] : adConfig->GetNotification()) {
    // The pairs are read in order, so a timespan counts only after an exe of 1. With exe as 1 and
    // then a timespan of 24,x,72 the result is 24 and 72; without the exe the list above stays.
    if (key == "exe") {
      reading = value == "1";
    } else if (key == "timespan" && reading) {
      // Entries that are not integers are left out.
      std::vector<int> read;
      size_t start = 0;
      while (start <= value.size()) {
        size_t comma = value.find(',', start);
        std::string part =
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int n = VantorUtils::ParserInt(part, INT32_MIN);
        if (n != INT32_MIN) read.push_back(n);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      // Replaces the defaults as a whole; a timespan with no integer in it leaves the list empty.
      spans = std::move(read);
    }
  }
  return spans;
}

bool AdSdk::IsFilterIp() {
  if (!IsAdConfInited()) return true;
  const auto value = First(adConfig->GetIpFilterOpts(), "exe");
  // The filter is on unless the option says otherwise: no configuration or no exe gives true, and
  // a value other than 1 gives false.
  return value ? *value == "1" : true;
}

std::string AdSdk::GetCheckUrl() {
  if (!IsAdConfInited()) return "";
  const auto value = First(adConfig->GetIpFilterOpts(), "check");
  return value ? *value : std::string();
}

bool AdSdk::IsShowSelfAd() {
  WatchDog* dog = WatchDog::Instance();
  if (!dog || dog->isDog() || !IsAdConfInited()) return false;
  // The hook is tested before the call, so one that was never set counts as a no.
  return promo.isShowAd && promo.isShowAd() && IsShowProvider("own");
}

bool AdSdk::IsShowRewardBoard() {
  WatchDog* dog = WatchDog::Instance();
  if (!dog || dog->isDog()) return false;
  return promo.catalogueInited && promo.catalogueInited() && IsShowProvider("own") &&
         promo.rewardBoardInited && promo.rewardBoardInited();
}

void AdSdk::ShowSelfAd(const SelfAdIconData& iconData, bool portrait) {
  (void)portrait;
  if (GateClosed()) return;
  AdBase* own = nullptr;
  for (const auto& ad : adList) {
    if (ad->ToString() == "own") {
      own = ad.get();
      break;
    }
  }
  if (!own || !promo.showIconAd) {
    VantorUtils::Log("AdSdk ShowSelfAd: no own-ads adapter");
    return;
  }
  if (FullScreenBusy("ShowSelfAd")) return;
  FullScreenStarted(own);
  if (!promo.showIconAd(*own, iconData)) {
    FullScreenEnded(own);
    VantorUtils::Log("AdSdk ShowSelfAd: the catalogue has nothing to show for this icon");
  }
}

bool AdSdk::IsShowingQuitDialog() const {
  return promo.quitDialogActive && promo.quitDialogActive();
}

}  // namespace VantorSDK

#include "app/gameservices/AdInit.h"

#include "app/gameservices/GameServices.h"

#include "engine/adnet/AdNetworkAdmob.h"
#include "engine/adnet/AdNetworkFacebook.h"
#include "engine/adnet/SimAdmob.h"
#include "engine/adnet/SimFacebook.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "game/board/UmengEvent.h"
#include "game/progress/NotificationSender.h"
#include "game/screens/CanvasBannerFit.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdInitObject.h"
#include "services/ads/AdLogicManager.h"
#include "services/ads/AdSdk.h"
#include "services/ads/InterstitalController.h"
#include "services/ads/UmengConst.h"
#include "services/core/PubSub.h"
#include "services/core/ServicesEndpoints.h"
#include "services/promo/PromoHooks.h"
#include "services/promo/SelfAdInterstitial.h"

using VantorSDK::AdBase;
using VantorSDK::AdConfig;
using VantorSDK::AdInitObject;
using VantorSDK::AdSdk;
using VantorSDK::PubSub;

// Returns null when no runtime is current. The canvas is both the component's node and the uiRoot
// passed to it, so the dialogs live as long as the bootstrap does.
AdInit* AdInit::Make(VantorSDK::NetworkSdks networks) {
  engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
  if (!runtime) return nullptr;
  engine::Node* canvas = runtime->scenes().active().CreateRoot("AdCanvas");
  // Anchors from (0,0) to (1,1) stretch the canvas over the whole parent area.
  canvas->rect.anchorMin = {0, 0};
  canvas->rect.anchorMax = {1, 1};
  runtime->scenes().DontDestroyOnLoad(canvas);
  // The services' dialogs stay clear of a banner as the game's screens do.
  canvas->AddComponent<CanvasBannerFit>();
  return canvas->AddComponent<AdInit>(networks, canvas);
}

void AdInit::Awake() {
  engine::Prefs& prefs = engine::PlayerPrefs::Get();
  forTest = prefs.GetInt(kTestAdKey, 0) == 1;
  if (forTest) RegisterTestDevice();
  testAdmobBiding = prefs.GetInt(kTestAdmobBiddingKey, 0) == 1;
  if (testAdmobBiding) RegisterTestDevice();

  // The listeners stay for the run; the ref keeps a late message from reaching a destroyed bootstrap.
  engine::Ref<AdInit> self(this);
  PubSub::AddListener<AdBase*, AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT,
                                                [self](AdBase* ad, AdBase::AdEvent event) {
                                                  if (self) self->OnAdSdkEventFire(ad, event);
                                                });
  PubSub::AddListener<AdInitObject*>(AdSdk::MESSAGE_ADSDK_INIT, [self](AdInitObject* obj) {
    if (self && obj) self->OnAdInit(*obj);
  });
  PubSub::AddListener<int>(AdSdk::MESSAGE_ADSDK_OPEN_ADS_LOADED, [self](int resumeVideo) {
    if (self) self->OnOpenAdsLoaded(resumeVideo);
  });
  PubSub::AddListener<AdConfig*>(AdConfig::AD_CONFIG_INITED, [self](AdConfig* config) {
    if (self) self->OnAdConfigReady(config);
  });
  if (UmengEvent* umeng = UmengEvent::Instance()) umeng->Init();
  app::InstallConsentOrder();
  // The cross-promotion package answers the core's questions and makes the own-ads adapter.
  if (AdSdk* sdk = AdSdk::Instance()) VantorSDK::InstallPromo(*sdk);
  // Only our own services server is ever asked; without one the gate stays unanswered and the ads off.
  if (VantorSDK::ServicesEndpoints::Base().empty()) {
    engine::Log::Info("AdInit: no services server; the ads stay off");
    if (AdSdk* sdk = AdSdk::Instance()) sdk->InitWidgets(uiRoot.get());
    return;
  }
  if (auto* logic = VantorSDK::AdLogicManager::Instance()) logic->InitAds(uiRoot.get());
}

// Runs on both paths out of Awake, so the interstitial flow, the notifications and the consent
// dialog are set up even without a services server.
void AdInit::Start() {
  if (auto* flow = VantorSDK::InterstitalController::Instance()) flow->Init(uiRoot.get());
  if (NotificationSender* sender = NotificationSender::Instance()) sender->Init();
  if (auto* logic = VantorSDK::AdLogicManager::Instance()) logic->ShowGDPRDialog(nullptr);
}

void AdInit::RegisterTestDevice() {
  const std::string hash = engine::PlayerPrefs::Get().GetString(kTestDeviceHashKey, "");
  auto* network = networks_.Get<engine::adnet::AdNetworkFacebook>(engine::adnet::SimFacebook::kName);
  if (!hash.empty() && network) network->AddTestDevice(hash);
}

void AdInit::OnAdConfigReady(AdConfig* config) {
  if (!config || !config->isInit) return;
  if (testAdmobBiding) {
    AdConfig::hasAdmobBidding = true;
    config->providers.clear();
    for (const auto& [name, value] : config->GetOpts("ad_provider_abid")) {
      if (value != "1") continue;
      config->providers.push_back(name);
      engine::Log::Info("AdmobBid provider" + name);
    }
  }
  auto* network = networks_.Get<engine::adnet::AdNetworkAdmob>(engine::adnet::SimAdmob::kName);
  if (!network) return;
  network->Initialize([](const std::vector<engine::adnet::AdNetworkAdmob::AdapterStatus>& report) {
    if (!AdConfig::hasAdmobBidding) return;
    for (const auto& adapter : report) {
      engine::Log::Info("AdmobBid Adapter: " + adapter.name +
                        (adapter.state == 0 ? " not ready." : " is initialized."));
    }
    AdConfig::OnAdmobBiddingReady();
  });
}

// Answers the core's request for one adapter, named by obj.adName. The adapter is initialized with
// the request's canvas, configuration, consent and callback before it is handed over to AdSdk.
void AdInit::OnAdInit(const AdInitObject& obj) {
  const std::string& key = obj.adName;
  // The bidding variant and the plain first-network adapters exclude each other.
  const bool bidding = AdConfig::hasAdmobBidding;
  // With bidding on, "admobbid" is made while "admob" and "admob2" are skipped; with it off, the
  // reverse. Other names pass both tests.
  if (key == "admobbid" && !bidding) return;
  if ((key == "admob" || key == "admob2") && bidding) return;
  std::shared_ptr<AdBase> adapter = VantorSDK::MakeNetworkAdapter(key, networks_, forTest);
  if (!adapter) return;  // "own" is made by the core; unknown keys have no adapter
  adapter->Init(obj.canvasGo.get(), obj.adConfig, obj.gdprConsent, obj.OnAdEvent);
  if (AdSdk* sdk = AdSdk::Instance()) sdk->SetAdList(std::move(adapter));
}

// A new event falls into the default and goes unreported until it gets a case here.
const char* AdInit::AnalyticsName(AdBase::AdEvent event) {
  using C = VantorSDK::UmengConst;
  switch (event) {
    case AdBase::banner_loaded:
      return C::AD_BANNER_LOADED;
    case AdBase::banner_failed:
      return C::AD_BANNER_FAIL;
    case AdBase::interstitial_loaded:
      return C::AD_INTERSTITIAL_LOADED;
    case AdBase::interstitial_failed:
      return C::AD_INTERSTITIAL_FAIL;
    case AdBase::interstitial_opened:
      return C::AD_INTERSTITIAL_OPEN;
    case AdBase::rewardvideo_loaded:
      return C::AD_REWARDVIDEO_LOADED;
    case AdBase::rewardvideo_failed:
      return C::AD_REWARDVIDEO_FAIL;
    case AdBase::rewardvideo_opened:
      return C::AD_REWARDVIDEO_OPEN;
    case AdBase::rewardvideo_finished:
      return C::AD_REWARDVIDEO_FINISH;
    case AdBase::interstitial_request:
      return C::AD_INTERSTITIAL_REQUEST;
    case AdBase::rewardvideo_request:
      return C::AD_REWARDVIDEO_REQUEST;
    case AdBase::banner_request:
      return C::AD_BANNER_REQUEST;
    default:
      return nullptr;  // the closes, ad_will_open and ad_closed
  }
}

void AdInit::OnAdSdkEventFire(AdBase* ad, AdBase::AdEvent event) {
  if (const char* name = AnalyticsName(event)) {
    if (UmengEvent* umeng = UmengEvent::Instance()) umeng->UmengOnEvent(name, ad ? ad->ToString() : "");
  }
  if (event == AdBase::banner_loaded) {
    // A banner refreshed while a full-screen promotion is up waits: the promotion shows it at its close.
    bool covered = false;
    if (engine::Runtime* rt = engine::Runtime::CurrentOrNull()) {
      for (auto* promo : rt->scenes().FindObjectsOfType<VantorSDK::SelfAdInterstitial>())
        covered = covered || promo->GetDialogActiveSelf();
    }
    if (AdSdk* sdk = AdSdk::Instance(); sdk && !covered) sdk->ShowBanner();
  }
}

// 0 asks for an interstitial and 1 for a rewarded video with no completion callback; other values
// show nothing.
void AdInit::OnOpenAdsLoaded(int resumeVideo) {
  AdSdk* sdk = AdSdk::Instance();
  if (!sdk) return;
  if (resumeVideo == 0) {
    sdk->ShowInterstitial();
  } else if (resumeVideo == 1) {
    sdk->ShowRewardedVideo(nullptr);
  }
}

// Leaving the app schedules the LONG_TIME_NO_SEE notification and coming back cancels it, so it
// can only reach a player who stays away.
void AdInit::OnApplicationPause(bool paused) {
  AdSdk* sdk = AdSdk::Instance();
  NotificationSender* sender = NotificationSender::Instance();
  if (paused) {
    if (sdk) sdk->OnPause();
    if (sender) sender->Send(NotificationSender::LONG_TIME_NO_SEE);
  } else {
    // The core's resume step (the resume ad) comes before the notifications are cancelled.
    if (sdk) sdk->OnResume();
    if (sender) sender->CancelAll();
  }
}

// The one object through which the game uses advertising: banners, paced interstitials, rewarded videos,
// the quit action, the store page, and the remote switches. Every show operation first asks the server
// gate (WatchDog): while it blocks, the operation logs "WatchDog is bad state: True" and shows nothing
// (refusals of interstitials and videos broadcast "MESSAGE_ADSDK_CANCEL_EVENT" so waiting callers are
// released). One full-screen ad at a time: an interstitial, rewarded video or promotion asked for while
// another is up is refused the same way. Without an initialised configuration every format is refused.
// Started once per run by the start sequence (AdLogicManager) when the gate clears. A single-instance
// manager; its routines (configuration, adapter start-up, event relay, delayed show) run on its holder.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/LocalDateTime.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "services/ads/AdBase.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdInitObject.h"
#include "services/core/Singleton.h"

namespace VantorSDK {

class SelfAdIconData;
class UIGDPRConfirmDialog;
class UIQuitWindow;

class AdSdk : public Singleton<AdSdk> {
  ENGINE_COMPONENT(AdSdk, "VantorSDK.AdSdk")

 public:
  // Carries an `AdInitObject*`, valid during the broadcast: the listener makes the adapter for its key and
  // hands it to SetAdList before returning.
  static constexpr const char* MESSAGE_ADSDK_INIT = "MESSAGE_ADSDK_INIT";
  static constexpr const char* MESSAGE_ADSDK_EVENT = "MESSAGE_ADSDK_EVENT";
  static constexpr const char* MESSAGE_ADSDK_CANCEL_EVENT = "MESSAGE_ADSDK_CANCEL_EVENT";
  static constexpr const char* MESSAGE_ADSDK_OPEN_ADS_LOADED = "MESSAGE_ADSDK_OPEN_ADS_LOADED";
  static constexpr const char* MESSAGE_REWARDED_VIDEO_COMPLETE = "MESSAGE_REWARDED_VIDEO_COMPLETE";
  static constexpr const char* MESSAGE_REWARDED_DOWNLOAD_COMPLETE = "MESSAGE_REWARDED_DOWNLOAD_COMPLETE";
  static constexpr const char* kLastDTKey = "lastDT";
  // The share address used when the configuration gives none.
  static constexpr const char* kDefaultShareUrl =
      "https://play.google.com/store/apps/details?id=com.mirelo.mahjong";

  // What the cross-promotion side reports (set by it once it runs; unset means nothing to show).
  struct PromoState {
    std::function<bool()> isShowAd;                           // the catalogue has something to show
    std::function<bool()> catalogueInited;                    // the catalogue has been read
    std::function<bool()> rewardBoardInited;                  // the reward board has been read
    std::function<std::shared_ptr<AdBase>()> makeOwnAdapter;  // the own-ads adapter for "own"
    // The promotion quit dialog under the root: false when the catalogue has nothing for "quit".
    std::function<bool(engine::Node*)> showQuit;
    // The promotion quit dialog exists and its scene object is active.
    std::function<bool()> quitDialogActive;
    // The catalogue's unit for the icon's app shown as an interstitial by `own`, the "own" provider's
    // adapter: false, with nothing shown, when the catalogue has no unit for it.
    std::function<bool(AdBase& own, const SelfAdIconData& icon)> showIconAd;
  };

  void Awake() override;

  // Plumbing.
  void InitWidgets(engine::Node* root);
  // Starts the ads (once per run; a second call only moves the adapters under the new root): on a phone
  // platform the configuration is read every 0.1 s until ready, then one adapter is made per frame.
  void InitAds(engine::Node* root);
  void SetAdList(std::shared_ptr<AdBase> ad);
  bool IsAdConfInited() const;
  bool IsShowProvider(const std::string& key) const;
  std::string GetOnlineParam(const std::string& key) const;
  AdConfig::Options GetRemoteConfig(const std::string& key) const;
  void OnPause();
  void OnResume();
  void SetMute() { mute = true; }
  void DebugFunction();
  // Every adapter reports here; the event reaches the bus one frame later. An `ad_closed` ends the
  // full-screen ad of its adapter at once.
  void OnAdEvent(AdBase* ad, AdBase::AdEvent event);
  // The adapter whose interstitial, rewarded video or promotion is on screen (or about to show after its
  // delay); null when none is. While one is, every other full-screen show is refused.
  AdBase* FullScreenAd() const;
  // The full-screen ad of `ad` (or, with null, whatever was up) has ended.
  void FullScreenEnded(AdBase* ad);

  // Formats.
  void ShowBanner();
  void HideBanner();
  bool CanShowInterstitial(int times);
  void ShowSmartInterstitial(int times);
  void ShowInterstitial();
  bool IsVideoReady();
  bool canWatchVideo();
  void ShowRewardedVideo(std::function<void()> callback);
  void ShowSwitchMenuVideo();
  void ShowQuit();
  bool IsShowingMoreDialog() const { return uiMoreDialogShow; }
  void SetUIMoreState(bool flag) { uiMoreDialogShow = flag; }
  void SentToBack();
  void ShowRate();

  // Cross-promotion. The promoted app of an icon, shown as an interstitial by the "own" provider's
  // adapter; `portrait` is accepted for the callers' sake, the catalogue does not use it.
  void ShowSelfAd(const SelfAdIconData& iconData, bool portrait);
  // A promotion quit dialog exists and its scene object is active.
  bool IsShowingQuitDialog() const;

  // Remote switches.
  int GetRatePopTimes();
  bool IsForceRedirect();
  int GetRedirectType();
  std::string GetRedirectUrl();
  bool IsSkipAd();
  float GetAdLoadingDuration();
  bool GetVideoSwitch() const { return switchMenu == 1; }
  bool GetAdAfterRated() const { return adAfterRate == 1; }
  std::string GetContactEmail() const { return email; }
  std::string GetFbShareUrl();
  std::vector<int> GetNotificationContent();
  bool IsFilterIp();
  std::string GetCheckUrl();
  bool IsShowSelfAd();
  bool IsShowRewardBoard();

  std::vector<std::shared_ptr<AdBase>> adList;
  AdBase* currentBanner = nullptr;
  int32_t PopVideoTimes = 0;
  engine::Ref<engine::Node> canvasGo;
  std::unique_ptr<AdConfig> adConfig;
  bool showSelfAd = false;
  bool isAdInited = false;
  bool showBanner = true;
  int32_t switchMenu = 1;
  int32_t adAfterRate = 0;
  std::string email;
  int32_t redirectType = 0;
  std::string redirectUrl;
  engine::LocalDateTime pauseDT;
  engine::LocalDateTime lastDT;
  engine::Ref<UIQuitWindow> uiQuit;
  // The consent dialog on screen, if any: the adapter start-up reads the player's consent only after it
  // has closed, so the adapters start with the real answer (set by AdLogicManager when it shows it).
  engine::Ref<UIGDPRConfirmDialog> consentDialog;
  bool uiMoreDialogShow = false;
  bool mute = false;
  std::function<void()> rewardedVideoFinishCallback;
  PromoState promo;

 private:
  // Weak: an adapter list cleared while an ad is up leaves nothing showing.
  std::weak_ptr<AdBase> fullScreenAd_;
  bool GateClosed();
  // True, with a log line naming `what`, while a full-screen ad is up.
  bool FullScreenBusy(const std::string& what);
  // `ad`, an adapter of adList, is about to show a full-screen ad.
  void FullScreenStarted(AdBase* ad);
  bool RateGateHolds();
  void DoShowBanner();
  void SaveLastDT();
  // The stored "lastDT" read back into lastDT; unreadable text is set aside and counts as absent.
  void LoadLastDT();
  bool ConsentPending() const;
  engine::Routine ConfigurationRoutine();
  engine::Routine StartAdsRoutine();
  // Once the configuration is ready: "switch_menu", "ad_after_rate" and "contact_email" of the app options.
  void ReadAppSwitches();
  // The "own" provider's adapter: the cross-promotion adapter (SelfAdWrapper) is made and appended to
  // adList here once it exists; until then the provider only sets showSelfAd.
  void MakeSelfAdWrapper(bool gdprConsent);
  // Weighted draw over (running total, adapter): each loaded adapter with probability priority / total.
  AdBase* Choose(const std::vector<std::pair<int, AdBase*>>& weighted, int total);
  void Cancel();
};

}  // namespace VantorSDK

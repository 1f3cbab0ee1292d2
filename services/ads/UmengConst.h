// The analytics event names the services package reports for ad events (the bootstrap maps each ad
// event to one of them and sends the adapter's provider key as the value). Constants only.
#pragma once

namespace VantorSDK {

class UmengConst {
 public:
  static constexpr const char* EX_NO_VIDEO = "ex_no_video";
  static constexpr const char* AD_INTERSTITIAL_OPEN = "ad_interstitial_open";
  static constexpr const char* AD_INTERSTITIAL_FAIL = "ad_interstitial_fail";
  static constexpr const char* AD_INTERSTITIAL_LOADED = "ad_interstitial_loaded";
  static constexpr const char* AD_REWARDVIDEO_OPEN = "ad_rewardvideo_open";
  static constexpr const char* AD_REWARDVIDEO_FAIL = "ad_rewardvideo_fail";
  static constexpr const char* AD_REWARDVIDEO_FINISH = "ad_rewardvideo_finish";
  static constexpr const char* AD_REWARDVIDEO_LOADED = "ad_rewardvideo_loaded";
  static constexpr const char* AD_INTERSTITIAL_REQUEST = "ad_interstitial_request";
  static constexpr const char* AD_REWARDVIDEO_REQUEST = "ad_rewardvideo_request";
  static constexpr const char* AD_BANNER_REQUEST = "ad_banner_request";
  static constexpr const char* AD_BANNER_LOADED = "ad_banner_loaded";
  static constexpr const char* AD_BANNER_FAIL = "ad_banner_fail";
};

}  // namespace VantorSDK

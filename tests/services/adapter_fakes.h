// Stand-ins for the three networks' SDKs that record every call and let a test fire each callback by
// hand, so an adapter's answer to one network event can be checked on its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/AdAdmob.h"
#include "services/ads/AdBase.h"
#include "services/ads/AdFacebook.h"
#include "services/ads/AdOrvex.h"

namespace adapter_test {

// Every call of every fake goes to one trail, next to the adapter's events, so order can be checked.
using Trail = std::vector<std::string>;

// The returned callback keeps a reference to the trail, so the trail must outlive each adapter
// that was given it. The sending adapter is ignored, so events from several adapters can't be told
// apart in the list.
inline VantorSDK::AdBase::EventCallback Recorder(Trail& trail) {
  return [&trail](VantorSDK::AdBase*, VantorSDK::AdBase::AdEvent event) {
    trail.push_back("event " + std::to_string(event));
  };
}

class FakeAdmob : public VantorSDK::AdNetworkAdmob {
 public:
  explicit FakeAdmob(Trail& trail) : trail_(trail) {}

  struct Banner : BannerView {
    explicit Banner(Trail& t) : trail(t) {}
    // Keeps the request for later inspection and logs the load. Nothing is reported back, so a
    // banner stays unanswered until the test fires a callback itself.
    void LoadAd(const Request& r) override { requests.push_back(r), trail.push_back("banner load"); }
    // Show, Hide and Destroy only set flags and leave no trail entry, so their order relative to
    // other calls can't be read from the trail.
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    void Destroy() override { destroyed = true; }
    Trail& trail;
    std::vector<Request> requests;
    std::string unitId;
    Position position = Position::bottom;
    bool shown = false, destroyed = false;
  };
  struct Inter : Interstitial {
    explicit Inter(Trail& t) : trail(t) {}
    void LoadAd(const Request& r) override { requests.push_back(r), trail.push_back("interstitial load"); }
    // As the network does: a shown ad is no longer loaded; a refused one (`refuses`) stays loaded.
    void Show() override {
      trail.push_back("interstitial show");
      if (!refuses) loaded = false;
    }
    void Destroy() override { destroyed = true; }
    bool IsLoaded() const override { return loaded; }
    Trail& trail;
    std::vector<Request> requests;
    std::string unitId;
    bool loaded = false, destroyed = false, refuses = false;
  };
  struct Reward : Rewarded {
    explicit Reward(Trail& t) : trail(t) {}
    void LoadAd(const Request& r) override { requests.push_back(r), trail.push_back("video load"); }
    void Show() override {
      trail.push_back("video show");
      if (!refuses) loaded = false;
    }
    bool IsLoaded() const override { return loaded; }
    Trail& trail;
    std::vector<Request> requests;
    std::string unitId;
    bool loaded = false, refuses = false;
  };

  std::unique_ptr<BannerView> MakeBannerView(const std::string& unitId, Position position) override {
    auto view = std::make_unique<Banner>(trail_);
    view->unitId = unitId;
    view->position = position;
    // The raw pointer is stored before ownership passes to the adapter with the return. It is
    // valid only while the adapter keeps the object, so a test should not follow an entry the
    // adapter has already replaced.
    banners.push_back(view.get());
    return view;
  }
  std::unique_ptr<Interstitial> MakeInterstitial(const std::string& unitId) override {
    auto ad = std::make_unique<Inter>(trail_);
    ad->unitId = unitId;
    interstitials.push_back(ad.get());
    return ad;
  }
  std::unique_ptr<Rewarded> MakeRewarded(const std::string& unitId) override {
    auto ad = std::make_unique<Reward>(trail_);
    ad->unitId = unitId;
    rewarded.push_back(ad.get());
    return ad;
  }
  void SetTestDeviceIds(const std::vector<std::string>& ids) override {
    testDevices = ids;
    trail_.push_back("test devices");
  }
  // The completion is kept for the test to answer.
  void Initialize(InitCompletion onComplete) override { initCompletion = std::move(onComplete); }
  InitCompletion initCompletion;

  // Objects made so far, in order (owned by the adapter; the last one is its current object).
  std::vector<Banner*> banners;
  std::vector<Inter*> interstitials;
  std::vector<Reward*> rewarded;
  std::vector<std::string> testDevices;

 private:
  Trail& trail_;
};

class FakeFacebook : public VantorSDK::AdNetworkFacebook {
 public:
  explicit FakeFacebook(Trail& trail) : trail_(trail) {}

  // Shared recording part of the three placement kinds. Base is the network's own interface, so
  // each derived fake only adds its Show, and the kind text given by the factory makes up the
  // trail entries, such as "video load".
  template <class Base>
  struct Fake : Base {
    Fake(Trail& t, std::string k) : trail(t), kind(std::move(k)) {}
    void Register(engine::Node* parent) override { registered = true; }
    // Counts per object, so a retry on the same placement raises loads, while a replacement object
    // starts again from 0.
    void Load() override { ++loads, trail.push_back(kind + " load"); }
    // Only marks the object invalid and logs the call. The memory is released by whoever holds the
    // unique_ptr, which is a separate step.
    void Dispose() override { valid = false, trail.push_back(kind + " dispose"); }
    bool IsValid() const override { return valid; }
    Trail& trail;
    std::string kind;
    std::string placementId;
    int loads = 0;
    bool valid = true, registered = false;
  };
  struct View : Fake<AdView> {
    using Fake::Fake;
    // The position goes to shownAt and not to the trail, so a banner show is checked on the view
    // itself and does not appear among the ordered calls.
    void Show(Position p) override { shownAt.push_back(p); }
    std::vector<Position> shownAt;
    int height = 0;
  };
  struct Inter : Fake<Interstitial> {
    using Fake::Fake;
    // The comma operator logs the attempt first and then returns showWorks, so a show that fails
    // still leaves its entry in the trail.
    bool Show() override { return trail.push_back("interstitial show"), showWorks; }
    bool showWorks = true;
  };
  struct Video : Fake<RewardedVideo> {
    using Fake::Fake;
    bool Show() override { return trail.push_back("video show"), showWorks; }
    bool showWorks = true;
  };

  std::unique_ptr<AdView> MakeAdView(const std::string& id, int height) override {
    auto view = std::make_unique<View>(trail_, "banner");
    view->placementId = id;
    view->height = height;
    // As with the admob fake, the list borrows the pointer and the adapter becomes the owner.
    // Entries are not removed, so the list's size is the number of views ever made, including
    // replaced ones.
    views.push_back(view.get());
    return view;
  }
  std::unique_ptr<Interstitial> MakeInterstitial(const std::string& id) override {
    auto ad = std::make_unique<Inter>(trail_, "interstitial");
    ad->placementId = id;
    interstitials.push_back(ad.get());
    return ad;
  }
  std::unique_ptr<RewardedVideo> MakeRewardedVideo(const std::string& id) override {
    auto ad = std::make_unique<Video>(trail_, "video");
    ad->placementId = id;
    videos.push_back(ad.get());
    return ad;
  }
  void AddTestDevice(const std::string& id) override { testDevices.push_back(id); }

  std::vector<View*> views;
  std::vector<Inter*> interstitials;
  std::vector<Video*> videos;
  std::vector<std::string> testDevices;

 private:
  Trail& trail_;
};

class FakeOrvex : public VantorSDK::AdNetworkOrvex {
 public:
  explicit FakeOrvex(Trail& trail) : trail_(trail) {}
  bool IsSupported() const override { return supported; }
  bool IsInitialized() const override { return initialized; }
  // Logs the game id, with " test" added only in test mode, and keeps the listener without
  // answering it. initialized stays as the test set it, so a test can act between the call and its
  // completion.
  void Initialize(const std::string& gameId, bool testMode, InitListener* listener) override {
    trail_.push_back("initialize " + gameId + (testMode ? " test" : ""));
    initListener = listener;
  }
  // The listener is dropped, because the tests call the adapter's OnUnitLoaded, OnShowComplete and
  // similar methods directly. The unit id in the entry tells interstitial and video apart, since
  // this network uses one Load and one Show for both.
  void Load(const std::string& unitId, LoadListener*) override { trail_.push_back("load " + unitId); }
  void Show(const std::string& unitId, ShowListener*) override { trail_.push_back("show " + unitId); }
  float MasterVolume() const override { return volume; }
  void SetMasterVolume(float v) override { volume = v; }

  bool supported = true;
  bool initialized = false;
  // Starts away from both 0 and 1, so a muted volume and a restored one can't be confused with a
  // default.
  float volume = 0.8f;
  InitListener* initListener = nullptr;

 private:
  Trail& trail_;
};

}  // namespace adapter_test

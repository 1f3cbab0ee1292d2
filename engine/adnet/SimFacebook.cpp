#include "engine/adnet/SimFacebook.h"

#include <algorithm>

#include "engine/adnet/AdScreens.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/scene/Node.h"

namespace engine::adnet {
namespace {

constexpr double kLateCompleteSeconds =
    0.3;  // a completion that arrives after the close comes this much later

// Load state shared by the placement objects: one answer per call, a newer call replaces an older, and
// a disposed object answers nothing.
class PlacementState {
 public:
  PlacementState(AdSimulator& sim, std::string id, const char* format)
      : sim(sim), id(std::move(id)), format(format) {}

  template <class OnLoaded, class OnFailed>
  void Load(const FormatBehaviour& f, OnLoaded onLoaded, OnFailed onFailed) {
    if (disposed) return;
    sim.RecordLoad({SimFacebook::kName, format, id, {}});
    const uint64_t generation = ++this->generation;
    const bool fill = !id.empty() && sim.Chance(f.fillRate);
    const std::string why = id.empty() ? "Placement id is empty." : sim.Pick(f.failureTexts);
    sim.Post(sim.Latency(f.latencyMin, f.latencyMax), token,
             [this, generation, fill, why, onLoaded, onFailed] {
               if (generation != this->generation) return;
               loaded = fill;
               if (fill) {
                 onLoaded();
               } else {
                 onFailed(why);
               }
             });
  }
  void Dispose() {
    disposed = true;
    loaded = false;
    token.reset();
    *cancelled = true;
  }

  AdSimulator& sim;
  std::string id;
  const char* format;
  Ref<Node> parent;
  uint64_t generation = 0;
  bool loaded = false;
  bool disposed = false;
  std::shared_ptr<int> token = std::make_shared<int>(0);
  std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);  // silences a show after Dispose
};

class View : public AdNetworkFacebook::AdView {
 public:
  View(AdSimulator& sim, std::string id, int height) : p_(sim, std::move(id), "banner"), height_(height) {}
  ~View() override { Dispose(); }

  void Register(Node* parent) override { p_.parent = parent; }
  void Load() override {
    p_.Load(
        p_.sim.settings().network(SimFacebook::kName).banner,
        [this] {
          if (auto cb = DidLoad) cb();
        },
        [this](const std::string& why) {
          if (auto cb = DidFail) cb(why);
        });
  }
  void Show(AdNetworkFacebook::Position position) override {
    if (p_.disposed || !p_.loaded) return;
    const bool top = position == AdNetworkFacebook::Position::top;
    if (view_ && top != top_) {
      p_.sim.screens().DestroyBanner(view_.get());
      view_.reset();
    }
    if (!view_) {
      const auto& net = p_.sim.settings().network(SimFacebook::kName);
      top_ = top;
      view_ = p_.sim.screens().MakeBanner(p_.parent.get(), net.displayName, net.installLink, top,
                                          static_cast<float>(height_) * SimFacebook::kUnitsPerPoint, nullptr);
    }
    if (Node* v = view_.get()) v->SetActive(true);
  }
  void Dispose() override {
    if (p_.disposed) return;
    p_.Dispose();
    if (Node* v = view_.get()) p_.sim.screens().DestroyBanner(v);
    view_.reset();
  }
  bool IsValid() const override { return !p_.disposed; }

 private:
  PlacementState p_;
  int height_;
  bool top_ = false;
  Ref<Node> view_;
};

// Copies of the handlers taken when Show is called, so a handler assigned later is not heard for
// that ad. An empty entry is skipped.
struct ShowCalls {
  std::function<void()> impression, click, complete, closed;
};

bool RunShow(PlacementState& p, const FormatBehaviour& f, bool rewarded, ShowCalls calls) {
  if (p.disposed || !p.loaded || p.sim.screens().showing()) return false;
  p.loaded = false;
  auto cancelled = p.cancelled;
  AdSimulator* s = &p.sim;
  auto guarded = [cancelled](std::function<void()> call) {
    return [cancelled, call] {
      if (!*cancelled && call) call();
    };
  };
  s->Post(0, cancelled, guarded(calls.impression));
  const auto& net = s->settings().network(SimFacebook::kName);
  FullScreenAd ad;
  ad.network = net.displayName;
  ad.format = rewarded ? "Rewarded video" : "Interstitial";
  ad.installLink = net.installLink;
  ad.countdownSeconds = f.countdownSeconds;
  ad.closeAfterSeconds = f.closeAfterSeconds;
  ad.rewarded = rewarded;
  ad.parent = p.parent;
  ad.onClick = [s, cancelled, click = guarded(calls.click)] { s->Post(0, cancelled, click); };
  const double rewardFirst = f.rewardFirstWeight, closeFirst = f.closeFirstWeight,
               noReward = f.noRewardWeight;
  ad.onClose = [s, cancelled, rewarded, rewardFirst, closeFirst, noReward, complete = guarded(calls.complete),
                closed = guarded(calls.closed)](bool done) {
    const int order = rewarded && done ? s->PickWeighted(rewardFirst, closeFirst, noReward) : 2;
    if (order == 0) s->Post(0, cancelled, complete);
    s->Post(0, cancelled, closed);
    if (order == 1) s->Post(kLateCompleteSeconds, cancelled, complete);
  };
  return s->screens().Open(std::move(ad));
}

class InterstitialObject : public AdNetworkFacebook::Interstitial {
 public:
  InterstitialObject(AdSimulator& sim, std::string id) : p_(sim, std::move(id), "interstitial") {}
  // Silences the callbacks only; an ad that is already open is not closed from here.
  ~InterstitialObject() override { p_.Dispose(); }

  void Register(Node* parent) override { p_.parent = parent; }
  void Load() override {
    p_.Load(
        p_.sim.settings().network(SimFacebook::kName).interstitial,
        [this] {
          if (auto cb = DidLoad) cb();
        },
        [this](const std::string& why) {
          if (auto cb = DidFail) cb(why);
        });
  }
  bool Show() override {
    return RunShow(p_, p_.sim.settings().network(SimFacebook::kName).interstitial, false,
                   {nullptr, DidClick, nullptr, DidClose});
  }
  void Dispose() override { p_.Dispose(); }
  bool IsValid() const override { return !p_.disposed; }

 private:
  PlacementState p_;
};

class RewardedObject : public AdNetworkFacebook::RewardedVideo {
 public:
  RewardedObject(AdSimulator& sim, std::string id) : p_(sim, std::move(id), "rewarded") {}
  ~RewardedObject() override { p_.Dispose(); }

  void Register(Node* parent) override { p_.parent = parent; }
  void Load() override {
    p_.Load(
        p_.sim.settings().network(SimFacebook::kName).rewarded,
        [this] {
          if (auto cb = DidLoad) cb();
        },
        [this](const std::string& why) {
          if (auto cb = DidFail) cb(why);
        });
  }
  bool Show() override {
    return RunShow(p_, p_.sim.settings().network(SimFacebook::kName).rewarded, true,
                   {WillLogImpression, DidClick, Complete, DidClose});
  }
  void Dispose() override { p_.Dispose(); }
  bool IsValid() const override { return !p_.disposed; }

 private:
  PlacementState p_;
};

}  // namespace

// The object keeps a reference to the simulator and uses it even while being destroyed, so it must
// go before the simulator does.
std::unique_ptr<AdNetworkFacebook::AdView> SimFacebook::MakeAdView(const std::string& placementId,
                                                                   int height) {
  return std::make_unique<View>(sim_, placementId, height);
}

std::unique_ptr<AdNetworkFacebook::Interstitial> SimFacebook::MakeInterstitial(
    const std::string& placementId) {
  return std::make_unique<InterstitialObject>(sim_, placementId);
}

std::unique_ptr<AdNetworkFacebook::RewardedVideo> SimFacebook::MakeRewardedVideo(
    const std::string& placementId) {
  return std::make_unique<RewardedObject>(sim_, placementId);
}

void SimFacebook::AddTestDevice(const std::string& deviceId) {
  auto& list = sim_.testDeviceList(kName);
  if (std::find(list.begin(), list.end(), deviceId) == list.end()) list.push_back(deviceId);
}

}  // namespace engine::adnet

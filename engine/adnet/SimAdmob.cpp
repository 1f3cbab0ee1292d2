#include "engine/adnet/SimAdmob.h"

#include "engine/adnet/AdScreens.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"

namespace engine::adnet {
namespace {

constexpr double kLateRewardSeconds = 0.3;  // a reward that arrives after the close comes this much later
const char* const kEmptyUnitText = "Ad unit id is empty.";

AdNetworkAdmob::AdValue DrawValue(AdSimulator& sim, const FormatBehaviour& f) {
  AdNetworkAdmob::AdValue v;
  const auto span = static_cast<uint64_t>(f.paidMaxMicros - f.paidMinMicros);
  // Both ends are included: for 1000 to 20000 the span is 19000 and the remainder by 19001 gives 0
  // to 19000. The maximum must not lie below the minimum, as the span is unsigned. Equal ends use
  // no draw.
  v.valueMicros = f.paidMinMicros + static_cast<int64_t>(span == 0 ? 0 : sim.random().Next() % (span + 1));
  v.precision = f.paidPrecision;
  v.currencyCode = f.paidCurrency;
  return v;
}

// The load every object of this network shares: one answer per call, a newer call replaces an older.
class Loader {
 public:
  Loader(AdSimulator& sim, std::string unitId, const char* format)
      : sim_(sim), unitId_(std::move(unitId)), format_(format) {}

  template <class OnLoaded, class OnFailed>
  void Load(const AdNetworkAdmob::Request& request, const FormatBehaviour& f, OnLoaded onLoaded,
            OnFailed onFailed) {
    sim_.RecordLoad({SimAdmob::kName, format_, unitId_, request.extras});
    const uint64_t generation = ++generation_;
    const bool fill = !unitId_.empty() && sim_.Chance(f.fillRate);
    const std::string why = unitId_.empty() ? kEmptyUnitText : sim_.Pick(f.failureTexts);
    sim_.Post(sim_.Latency(f.latencyMin, f.latencyMax), token_,
              [this, generation, fill, why, onLoaded, onFailed] {
                if (generation != generation_) return;
                if (fill) {
                  loaded_ = true;
                  onLoaded();
                } else {
                  loaded_ = false;
                  onFailed(why);
                }
              });
  }
  void Cancel() {
    token_ = std::make_shared<int>(0);
    ++generation_;
  }
  bool loaded() const { return loaded_; }
  void Consume() { loaded_ = false; }
  const std::string& unitId() const { return unitId_; }

 private:
  AdSimulator& sim_;
  std::string unitId_;
  const char* format_;
  uint64_t generation_ = 0;
  bool loaded_ = false;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

class Banner : public AdNetworkAdmob::BannerView {
 public:
  Banner(AdSimulator& sim, std::string unitId, AdNetworkAdmob::Position position)
      : sim_(sim),
        loader_(sim, std::move(unitId), "banner"),
        top_(position == AdNetworkAdmob::Position::top) {}
  ~Banner() override { Destroy(); }

  void LoadAd(const AdNetworkAdmob::Request& request) override {
    if (destroyed_) return;
    loader_.Load(
        request, sim_.settings().network(SimAdmob::kName).banner,
        [this] {
          paidPending_ = true;
          if (auto cb = OnBannerAdLoaded) cb();
        },
        [this](const std::string& why) {
          if (auto cb = OnBannerAdLoadFailed) cb(why);
        });
  }
  void Show() override {
    if (destroyed_ || !loader_.loaded()) return;
    if (!view_) {
      const auto& net = sim_.settings().network(SimAdmob::kName);
      view_ = sim_.screens().MakeBanner(nullptr, net.displayName, net.installLink, top_,
                                        SimAdmob::kAdaptiveBannerHeight, nullptr);
    }
    if (Node* v = view_.get()) v->SetActive(true);
    // One paid event per loaded banner, at its first impression.
    if (paidPending_) {
      paidPending_ = false;
      auto value = DrawValue(sim_, sim_.settings().network(SimAdmob::kName).banner);
      sim_.Post(0, token_, [this, value] {
        if (auto cb = OnAdPaid) cb(value);
      });
    }
  }
  void Hide() override {
    if (Node* v = view_.get()) v->SetActive(false);
  }
  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    loader_.Cancel();
    token_.reset();
    if (Node* v = view_.get()) sim_.screens().DestroyBanner(v);
    view_.reset();
  }

 private:
  AdSimulator& sim_;
  Loader loader_;
  bool top_;
  bool destroyed_ = false;
  bool paidPending_ = false;
  Ref<Node> view_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// What a full-screen object shows; its callbacks are taken when the show starts, so an object dropped
// during its show still reports the show's end (the network keeps its own reference meanwhile).
struct ShowCalls {
  std::function<void()> opening, reward, closed;
  std::function<void(const AdNetworkAdmob::AdValue&)> paid;
};

void RunShow(AdSimulator& sim, const FormatBehaviour& f, bool rewarded, ShowCalls calls,
             std::shared_ptr<bool> cancelled) {
  auto value = DrawValue(sim, f);
  sim.Post(0, cancelled, [calls, value, cancelled] {
    if (*cancelled) return;
    if (calls.opening) calls.opening();
    if (!*cancelled && calls.paid) calls.paid(value);
  });
  const auto& net = sim.settings().network(SimAdmob::kName);
  FullScreenAd ad;
  ad.network = net.displayName;
  ad.format = rewarded ? "Rewarded video" : "Interstitial";
  ad.installLink = net.installLink;
  ad.countdownSeconds = f.countdownSeconds;
  ad.closeAfterSeconds = f.closeAfterSeconds;
  ad.rewarded = rewarded;
  AdSimulator* s = &sim;
  const double rewardFirst = f.rewardFirstWeight, closeFirst = f.closeFirstWeight,
               noReward = f.noRewardWeight;
  ad.onClose = [s, calls, cancelled, rewarded, rewardFirst, closeFirst, noReward](bool done) {
    auto closed = [calls, cancelled] {
      if (!*cancelled && calls.closed) calls.closed();
    };
    auto reward = [calls, cancelled] {
      if (!*cancelled && calls.reward) calls.reward();
    };
    const int order = rewarded && done ? s->PickWeighted(rewardFirst, closeFirst, noReward) : 2;
    if (order == 0) s->Post(0, cancelled, reward);
    s->Post(0, cancelled, closed);
    if (order == 1) s->Post(kLateRewardSeconds, cancelled, reward);
  };
  sim.screens().Open(std::move(ad));
}

class InterstitialObject : public AdNetworkAdmob::Interstitial {
 public:
  InterstitialObject(AdSimulator& sim, std::string unitId)
      : sim_(sim), loader_(sim, std::move(unitId), "interstitial") {}
  // Drops a waiting load answer but leaves the flag alone, so a show under way still reports its
  // end. `Destroy` sets the flag and silences that too.
  ~InterstitialObject() override { loader_.Cancel(); }

  void LoadAd(const AdNetworkAdmob::Request& request) override {
    if (*cancelled_) return;
    loader_.Load(
        request, sim_.settings().network(SimAdmob::kName).interstitial,
        [this] {
          if (auto cb = OnAdLoaded) cb();
        },
        [this](const std::string& why) {
          if (auto cb = OnAdFailedToLoad) cb(why);
        });
  }
  void Show() override {
    if (*cancelled_ || !loader_.loaded() || sim_.screens().showing()) return;
    loader_.Consume();
    RunShow(sim_, sim_.settings().network(SimAdmob::kName).interstitial, false,
            {OnAdOpening, nullptr, OnAdClosed, OnAdPaid}, cancelled_);
  }
  void Destroy() override {
    *cancelled_ = true;
    loader_.Cancel();
  }
  bool IsLoaded() const override { return !*cancelled_ && loader_.loaded(); }

 private:
  AdSimulator& sim_;
  Loader loader_;
  std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
};

class RewardedObject : public AdNetworkAdmob::Rewarded {
 public:
  RewardedObject(AdSimulator& sim, std::string unitId)
      : sim_(sim), loader_(sim, std::move(unitId), "rewarded") {}
  ~RewardedObject() override { loader_.Cancel(); }

  void LoadAd(const AdNetworkAdmob::Request& request) override {
    loader_.Load(
        request, sim_.settings().network(SimAdmob::kName).rewarded,
        [this] {
          if (auto cb = OnAdLoaded) cb();
        },
        [this](const std::string& why) {
          if (auto cb = OnAdFailedToLoad) cb(why);
        });
  }
  void Show() override {
    if (!loader_.loaded() || sim_.screens().showing()) return;
    loader_.Consume();
    RunShow(sim_, sim_.settings().network(SimAdmob::kName).rewarded, true,
            {OnAdOpening, OnUserEarnedReward, OnAdClosed, OnAdPaid}, std::make_shared<bool>(false));
  }
  bool IsLoaded() const override { return loader_.loaded(); }

 private:
  AdSimulator& sim_;
  Loader loader_;
};

}  // namespace

// The view keeps a reference to the simulator and may use its screens when destroyed, so the
// caller must drop it before the simulator goes.
std::unique_ptr<AdNetworkAdmob::BannerView> SimAdmob::MakeBannerView(const std::string& unitId,
                                                                     Position position) {
  return std::make_unique<Banner>(sim_, unitId, position);
}

std::unique_ptr<AdNetworkAdmob::Interstitial> SimAdmob::MakeInterstitial(const std::string& unitId) {
  return std::make_unique<InterstitialObject>(sim_, unitId);
}

std::unique_ptr<AdNetworkAdmob::Rewarded> SimAdmob::MakeRewarded(const std::string& unitId) {
  return std::make_unique<RewardedObject>(sim_, unitId);
}

void SimAdmob::SetTestDeviceIds(const std::vector<std::string>& ids) {
  sim_.testDeviceList(kName) = ids;
}

void SimAdmob::Initialize(InitCompletion onComplete) {
  const auto& net = sim_.settings().network(SimAdmob::kName);
  std::vector<AdapterStatus> report;
  for (const char* name : {"AdmobBid.FacebookMediationAdapter", "AdmobBid.OrvexMediationAdapter"})
    report.push_back({name, sim_.Chance(net.initFailureRate) ? 0 : 1});
  sim_.Post(sim_.Latency(net.initLatencyMin, net.initLatencyMax), token_,
            [report = std::move(report), onComplete = std::move(onComplete)] {
              if (onComplete) onComplete(report);
            });
}

}  // namespace engine::adnet

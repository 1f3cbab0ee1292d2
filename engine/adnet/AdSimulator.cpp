#include "engine/adnet/AdSimulator.h"

#include <algorithm>

#include "engine/adnet/AdScreens.h"
#include "engine/adnet/SimAdmob.h"
#include "engine/adnet/SimFacebook.h"
#include "engine/adnet/SimOrvex.h"
#include "engine/platform/Random.h"
#include "engine/scene/Runtime.h"

namespace engine::adnet {

AdSimulator::AdSimulator(Runtime& runtime, Random& random, AdNetworkSettings settings)
    : runtime_(runtime),
      random_(random),
      settings_(std::move(settings)),
      screens_(std::make_unique<AdScreens>(*this)),
      admob_(std::make_unique<SimAdmob>(*this)),
      facebook_(std::make_unique<SimFacebook>(*this)),
      orvex_(std::make_unique<SimOrvex>(*this)),
      alive_(std::make_shared<AdSimulator*>(this)) {
  auto weak = std::weak_ptr<AdSimulator*>(alive_);
  runtime_.AddPoller(
      [weak] {
        if (auto self = weak.lock()) (*self)->Tick();
      },
      [weak] {
        auto self = weak.lock();
        return self ? (*self)->SecondsUntilDue() : kNotDue;
      });
}

AdSimulator::~AdSimulator() {
  alive_.reset();
  queue_.clear();
}

AdNetworkAdmob& AdSimulator::admob() {
  return *admob_;
}
AdNetworkFacebook& AdSimulator::facebook() {
  return *facebook_;
}
AdNetworkOrvex& AdSimulator::orvex() {
  return *orvex_;
}

bool AdSimulator::IsFullScreenShowing() const {
  return screens_->showing();
}
bool AdSimulator::PressClose() {
  return screens_->PressClose();
}
bool AdSimulator::CloseFullScreen() {
  return screens_->Close();
}
bool AdSimulator::PressInstall() {
  return screens_->PressInstall();
}
void AdSimulator::SetOverlayParent(Node* parent) {
  screens_->SetOverlayParent(parent);
}

double AdSimulator::Now() const {
  return runtime_.clock().realtimeSinceStartup();
}

void AdSimulator::Post(double delay, Guard guard, std::function<void()> call) {
  queue_.push_back({Now() + std::max(0.0, delay), nextOrder_++, std::move(guard), std::move(call)});
}

void AdSimulator::Tick() {
  const double now = Now();
  // Take what is due first: calls posted while these run wait for the next frame.
  std::vector<Pending> due;
  auto split =
      std::stable_partition(queue_.begin(), queue_.end(), [now](const Pending& p) { return p.due > now; });
  std::move(split, queue_.end(), std::back_inserter(due));
  queue_.erase(split, queue_.end());
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  auto alive = std::weak_ptr<AdSimulator*>(alive_);
  for (auto& p : due) {
    if (alive.expired()) return;
    if (p.guard.expired()) continue;
    auto keep = p.guard.lock();  // the object stays while its own callback runs
    p.call();
  }
  if (!alive.expired()) screens_->Update(Now());
}

double AdSimulator::SecondsUntilDue() const {
  const double now = Now();
  double due = screens_->SecondsUntilChange(now);
  for (const Pending& p : queue_) due = std::min(due, std::max(0.0, p.due - now));
  return due;
}

bool AdSimulator::Chance(double rate) {
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  return random_.Range(0, 1000000) < static_cast<int>(rate * 1000000);
}

double AdSimulator::Latency(double min, double max) {
  if (max <= min) return min;
  return random_.Range(static_cast<float>(min), static_cast<float>(max));
}

const std::string& AdSimulator::Pick(const std::vector<std::string>& texts) {
  static const std::string none = "Unknown error.";
  if (texts.empty()) return none;
  return texts[static_cast<size_t>(random_.Range(0, static_cast<int>(texts.size())))];
}

int AdSimulator::PickWeighted(double a, double b, double c) {
  const double total = a + b + c;
  if (total <= 0) return 0;
  const double r = random_.Range(0, 1000000) / 1000000.0 * total;
  if (r < a) return 0;
  if (r < a + b) return 1;
  return 2;
}

}  // namespace engine::adnet

#include "engine/adnet/AdSimulator.h"

#include <algorithm>

#include "engine/adnet/AdScreens.h"
#include "engine/platform/Random.h"
#include "engine/scene/Runtime.h"

namespace engine::adnet {

AdSimulator::AdSimulator(Runtime& runtime, Random& random, const SimulatedNetworks& networks)
    : AdSimulator(runtime, random, networks, AdNetworkSettings::Defaults(networks)) {}

AdSimulator::AdSimulator(Runtime& runtime, Random& random, const SimulatedNetworks& networks,
                         AdNetworkSettings settings)
    : runtime_(runtime),
      random_(random),
      builtIn_(AdNetworkSettings::Defaults(networks)),
      screens_(std::make_unique<AdScreens>(*this)),
      alive_(std::make_shared<AdSimulator*>(this)) {
  SetSettings(std::move(settings));
  for (const SimulatedNetwork& n : networks) networks_.emplace_back(n.name, n.make(*this));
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
  // Waiting calls are dropped unrun while the screens and networks still exist.
  queue_.clear();
}

void AdSimulator::SetSettings(AdNetworkSettings settings) {
  for (const auto& [name, behaviour] : builtIn_.networks) settings.networks.emplace(name, behaviour);
  settings_ = std::move(settings);
}

std::vector<std::string> AdSimulator::networkNames() const {
  std::vector<std::string> names;
  for (const auto& [name, sdk] : networks_) names.push_back(name);
  return names;
}

AdNetwork* AdSimulator::network(const std::string& name) {
  for (auto& [n, sdk] : networks_) {
    if (n == name) return sdk.get();
  }
  return nullptr;
}

const std::vector<std::string>& AdSimulator::testDevices(const std::string& network) const {
  static const std::vector<std::string> none;
  auto it = testDevices_.find(network);
  return it == testDevices_.end() ? none : it->second;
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
  // A negative delay counts as zero, and even a zero delay waits for a `Tick`. The guard must
  // belong to a living object: a null one counts as expired and its call is dropped.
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
    // Checked right before each call, because an earlier call of the same batch may have destroyed
    // this one's owner.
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
  // A rate of 0.25 is true for draws below 250000. Rates of 0 and 1 return above without drawing,
  // so changing a rate to or from them shifts all later draws of a seeded run.
  return random_.Range(0, 1000000) < static_cast<int>(rate * 1000000);
}

double AdSimulator::Latency(double min, double max) {
  // An empty or reversed range gives `min` without a draw.
  if (max <= min) return min;
  return random_.Range(static_cast<float>(min), static_cast<float>(max));
}

const std::string& AdSimulator::Pick(const std::vector<std::string>& texts) {
  // Static, because the result is returned by reference.
  static const std::string none = "Unknown error.";
  if (texts.empty()) return none;
  return texts[static_cast<size_t>(random_.Range(0, static_cast<int>(texts.size())))];
}

int AdSimulator::PickWeighted(double a, double b, double c) {
  const double total = a + b + c;
  if (total <= 0) return 0;
  // With weights 8, 1 and 1, r runs from 0 to below 10: 7.9 gives index 0, 8.5 gives 1 and 9.2
  // gives 2. Weights that sum to zero give 0.
  const double r = random_.Range(0, 1000000) / 1000000.0 * total;
  if (r < a) return 0;
  if (r < a + b) return 1;
  return 2;
}

}  // namespace engine::adnet

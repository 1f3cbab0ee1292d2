#include "engine/notify/LocalNotifications.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/notify/DbusNotificationBus.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/StoredFiles.h"
#include "engine/scene/SingletonRegistry.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

// Means that nothing is pending. Schedule refuses delays that would give a due time this large, so
// the two cannot be confused.
constexpr int64_t kNothingDue = std::numeric_limits<int64_t>::max();

// The slot is built on first use and can be emptied and filled again, which a plain static
// instance could not.
std::unique_ptr<LocalNotifications>& SharedSlot() {
  static std::unique_ptr<LocalNotifications> slot;
  return slot;
}

// Text for the file and the bus must be UTF-8; bad bytes become U+FFFD.
std::string ValidUtf8(const std::string& text) {
  // The JSON value takes the bytes unchecked; it is dump that finds the bad ones and replaces
  // them, and parsing the result undoes the quoting and escapes.
  nlohmann::json value = text;
  std::string quoted = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(quoted).get<std::string>();
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

// Moves an unreadable file out of the way, under a name not yet taken; empty when it cannot be moved.
std::filesystem::path SetAside(const std::filesystem::path& path) {
  std::string base = path.string() + ".damaged-" + Stamp();
  std::filesystem::path target = base;
  std::error_code ec;
  // The stamp counts whole seconds, so two files set aside within one second would share a name;
  // the loop then tries the suffixes -1, -2 and so on.
  for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  std::filesystem::rename(path, target, ec);
  return ec ? std::filesystem::path() : target;
}

}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path dataDir, LocalClock& clock,
                                       std::unique_ptr<NotificationBus> bus)
    : path_(NotificationFile::PathIn(dataDir)), clock_(clock), bus_(std::move(bus)) {}

LocalNotifications::~LocalNotifications() = default;

LocalNotifications& LocalNotifications::Shared() {
  // The static makes the reset hook register once, however often the slot is emptied and filled
  // again.
  static const bool registered = [] {
    SingletonRegistry::Add([] { SharedSlot().reset(); });
    return true;
  }();
  (void)registered;
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<LocalNotifications>(Paths::DataDir(), LocalClock::Shared(), nullptr);
  return *slot;
}

void LocalNotifications::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  // A run killed while it wrote the file left its temporary beside it; no write of this run has begun.
  if (const int removed = Files::RemoveLeftTemporaries(path_); removed > 0) {
    Log::Info("[notify] removed " + std::to_string(removed) + " temporary file(s) of " +
              path_.filename().string() + " left by an earlier run");
  }
  std::string error;
  NotificationFileContent read;
  switch (NotificationFile::Read(path_, read, error)) {
    case NotificationFile::ReadResult::Missing:
      break;
    case NotificationFile::ReadResult::Read:
      state_ = std::move(read);
      break;
    case NotificationFile::ReadResult::Unreadable: {
      std::filesystem::path aside = SetAside(path_);
      Log::Warning("[notify] " + path_.string() + " is unreadable (" + error + "); " +
                   (aside.empty() ? std::string("it could not be moved and will be replaced")
                                  : "kept as " + aside.string()) +
                   "; starting with no notifications");
      break;
    }
  }
  // What fell due while nothing ran is past its moment; the first Update drops it.
  const int64_t now = clock_.UtcSecondsNow();
  auto late = std::stable_partition(state_.pending.begin(), state_.pending.end(),
                                    [&](const ScheduledNotification& n) { return n.dueUtcSeconds > now; });
  missed_.assign(late, state_.pending.end());
  state_.pending.erase(late, state_.pending.end());
  RecomputeNextDue();
}

void LocalNotifications::Save() {
  NotificationFile::Write(path_, state_);
  // In the browser the record reaches its storage, and outlives the page, only when copied there.
  SyncStoredFiles();
}

NotificationBus& LocalNotifications::Bus() {
  // A null bus, whether from the constructor or from SetBus, is replaced by the D-Bus one at the
  // first show or close.
  if (!bus_) bus_ = std::make_unique<DbusNotificationBus>();
  return *bus_;
}

void LocalNotifications::SetBus(std::unique_ptr<NotificationBus> bus) {
  bus_ = std::move(bus);
}

void LocalNotifications::ReportBusFailure(const std::string& what, const std::string& error) {
  // The flag only limits the logging; later shows and closes still go to the bus.
  if (busFailureReported_) return;
  busFailureReported_ = true;
  Log::Warning("[notify] desktop notifications unavailable (" + what + ": " + error +
               "); due notifications are dropped for the rest of this run");
}

// True means refused, so callers return at once, before the file is loaded or changed.
bool LocalNotifications::RefuseUninitialized(const std::string& what) const {
  if (initialized_) return false;
  Log::Warning("[notify] " + what + " refused: the notification service is not initialised");
  return true;
}

// Has to run after every change to the pending list, since Update trusts nextDue_ alone. An empty
// list leaves kNothingDue, which keeps Update idle.
void LocalNotifications::RecomputeNextDue() {
  nextDue_ = kNothingDue;
  for (const auto& n : state_.pending) nextDue_ = std::min(nextDue_, n.dueUtcSeconds);
}

void LocalNotifications::Initialize(std::vector<NotificationChannel> channels) {
  EnsureLoaded();
  channels_ = std::move(channels);
  initialized_ = true;
}

bool LocalNotifications::Schedule(int64_t delaySeconds, const std::string& title, const std::string& body,
                                  int id) {
  if (RefuseUninitialized("schedule of id " + std::to_string(id))) return false;
  const int64_t now = clock_.UtcSecondsNow();
  // The limit is subtracted rather than the delay added, so the test itself does not overflow for
  // a huge delay. With now at 1000 the largest delay accepted gives a due time of kNothingDue - 1.
  if (delaySeconds < 0 || delaySeconds > kNothingDue - now - 1) {
    Log::Warning("[notify] schedule of id " + std::to_string(id) + " refused: delay " +
                 std::to_string(delaySeconds) + " s is out of range");
    return false;
  }
  EnsureLoaded();
  // Removing the old entry and appending the new one moves a rescheduled id to the end of the
  // order.
  std::erase_if(state_.pending, [&](const ScheduledNotification& n) { return n.id == id; });
  ScheduledNotification n;
  n.id = id;
  n.title = ValidUtf8(title);
  n.body = ValidUtf8(body);
  n.channel = channels_.empty() ? std::string() : channels_.front().id;
  n.dueUtcSeconds = now + delaySeconds;
  state_.pending.push_back(std::move(n));
  RecomputeNextDue();
  Save();
  return true;
}

void LocalNotifications::Cancel(int id) {
  if (RefuseUninitialized("cancel of id " + std::to_string(id))) return;
  EnsureLoaded();
  // Nothing removed means nothing to recompute, and the file is not written.
  if (std::erase_if(state_.pending, [&](const ScheduledNotification& n) { return n.id == id; }) == 0) return;
  RecomputeNextDue();
  Save();
}

void LocalNotifications::CancelAll() {
  if (RefuseUninitialized("cancel all")) return;
  EnsureLoaded();
  if (state_.pending.empty()) return;
  state_.pending.clear();
  RecomputeNextDue();
  Save();
}

void LocalNotifications::DismissAll() {
  if (RefuseUninitialized("dismiss all")) return;
  EnsureLoaded();
  if (state_.displayed.empty()) return;
  // A failed close does not stop the loop, and the map is cleared afterwards either way, so each
  // id is tried once.
  for (const auto& [id, busId] : state_.displayed) {
    std::string error;
    if (!Bus().Close(busId, error)) ReportBusFailure("close", error);
  }
  state_.displayed.clear();
  Save();
}

const std::vector<ScheduledNotification>& LocalNotifications::Pending() {
  EnsureLoaded();
  return state_.pending;
}

const std::map<int, uint32_t>& LocalNotifications::Displayed() {
  EnsureLoaded();
  return state_.displayed;
}

void LocalNotifications::Update() {
  EnsureLoaded();
  bool changed = false;
  if (!missed_.empty()) {
    std::string ids;
    for (const auto& n : missed_) ids += (ids.empty() ? "" : ", ") + std::to_string(n.id);
    Log::Info("[notify] dropped " + std::to_string(missed_.size()) +
              " notification(s) that fell due while the game was not running: id " + ids);
    missed_.clear();
    // Forces a save, so that the file no longer lists the dropped entries and the next start does
    // not report them again.
    changed = true;
  }
  const int64_t now = clock_.UtcSecondsNow();
  if (nextDue_ <= now) {
    std::vector<ScheduledNotification> due;
    auto waiting =
        std::stable_partition(state_.pending.begin(), state_.pending.end(),
                              [&](const ScheduledNotification& n) { return n.dueUtcSeconds > now; });
    due.assign(waiting, state_.pending.end());
    // Due entries leave the pending list before any is shown, so one that the bus refuses is not
    // retried.
    state_.pending.erase(waiting, state_.pending.end());
    // Shown by due time, with ties in scheduling order: A due at 50, B at 40 and C at 50 come out
    // as B, A, C.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.dueUtcSeconds < b.dueUtcSeconds; });
    for (const auto& n : due) {
      ShownNotification shown;
      shown.appName = PlatformInfo::ProductName();
      shown.title = n.title;
      shown.body = n.body;
      // Looked up at delivery, so the current channel list decides. An id found in no channel
      // leaves the default priority, and with duplicates the last match wins.
      for (const auto& channel : channels_) {
        if (channel.id == n.channel) shown.highPriority = channel.highPriority;
      }
      auto previous = state_.displayed.find(n.id);
      // Zero asks for a new notification; otherwise the one still recorded for this id is replaced
      // on screen instead of a second being added.
      shown.replaces = previous == state_.displayed.end() ? 0 : previous->second;
      std::string error;
      std::optional<uint32_t> busId = Bus().Show(shown, error);
      if (busId) {
        state_.displayed[n.id] = *busId;
      } else {
        ReportBusFailure("show of id " + std::to_string(n.id), error);
      }
    }
    RecomputeNextDue();
    changed = true;
  }
  // One write covers both the dropped and the delivered entries.
  if (changed) Save();
}

}  // namespace engine

namespace engine {

double LocalNotifications::SecondsUntilDue() const {
  if (!loaded_ || !missed_.empty()) return 0;
  if (nextDue_ == kNothingDue || clock_.CurrentMode() == LocalClock::Mode::Fixed) return kNotDue;
  const int64_t left = nextDue_ - clock_.UtcSecondsNow();
  constexpr double kLastSecondPoll = 0.05;
  return left <= 1 ? (left <= 0 ? 0.0 : kLastSecondPoll) : static_cast<double>(left - 1);
}

}  // namespace engine

// The local-notification service of the device: channels, notifications scheduled with a delay, cancelled
// or delivered when due, and those on screen dismissed. What is pending survives restarts in
// NotificationFile; delivery goes through a NotificationBus (the desktop's notification service by
// default). One per run through Shared() (made again after SingletonRegistry::ResetAll); tests may own
// instances of their own. Main thread; the frame loop calls Update() once a frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/notify/NotificationBus.h"
#include "engine/notify/NotificationChannel.h"
#include "engine/notify/NotificationFile.h"
#include "engine/notify/ScheduledNotification.h"

namespace engine {

class LocalClock;

class LocalNotifications {
 public:
  // The file lives in `dataDir`; due times come from `clock`. A null bus means the desktop's
  // notification service over D-Bus. Nothing is read or connected until first needed.
  LocalNotifications(std::filesystem::path dataDir, LocalClock& clock, std::unique_ptr<NotificationBus> bus);
  ~LocalNotifications();
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  // This run's service: the data directory of engine::Paths and the shared LocalClock, read when first
  // used after a reset.
  static LocalNotifications& Shared();

  // Registers the channels (every setting kept, replacing any earlier list). Scheduling needs it.
  void Initialize(std::vector<NotificationChannel> channels);
  bool IsInitialized() const { return initialized_; }
  const std::vector<NotificationChannel>& Channels() const { return channels_; }

  // Schedules `id` `delaySeconds` from now on the first channel, replacing a pending one of the same id.
  // Refused (false, logged) before Initialize or for a negative delay. Text that is not UTF-8 is kept
  // with U+FFFD in place of the bad bytes.
  bool Schedule(int64_t delaySeconds, const std::string& title, const std::string& body, int id);
  // Before Initialize these do nothing but log. Cancelling leaves what is on screen.
  void Cancel(int id);
  void CancelAll();
  // Takes every notification this service showed off the screen.
  void DismissAll();

  // What waits, in the order scheduled.
  const std::vector<ScheduledNotification>& Pending();
  // Shown and not dismissed: caller's id -> the bus's id.
  const std::map<int, uint32_t>& Displayed();

  // Shows what has fallen due. Ones already due when the file was read (they fell due while nothing
  // ran) are dropped with one log line instead. Without a working bus a due notification is dropped
  // as if shown, with one log line for the whole run. Cheap when nothing is due.
  void Update();
  // Seconds until Update has something to show: 0 before the file is read or while missed ones wait
  // to be reported, kNotDue with nothing pending (or a clock that stands still). The clock counts whole
  // seconds, so the last second before a due moment is watched at a short interval.
  double SecondsUntilDue() const;

  // Replaces the bus (tests).
  void SetBus(std::unique_ptr<NotificationBus> bus);
  const std::filesystem::path& FilePath() const { return path_; }

 private:
  void EnsureLoaded();
  void Save();
  NotificationBus& Bus();
  void ReportBusFailure(const std::string& what, const std::string& error);
  bool RefuseUninitialized(const std::string& what) const;
  void RecomputeNextDue();

  std::filesystem::path path_;
  LocalClock& clock_;
  std::unique_ptr<NotificationBus> bus_;
  bool loaded_ = false;
  bool initialized_ = false;
  bool busFailureReported_ = false;
  std::vector<NotificationChannel> channels_;
  NotificationFileContent state_;
  std::vector<ScheduledNotification> missed_;  // already due when the file was read
  int64_t nextDue_ = 0;                        // the earliest due time pending, for a cheap Update
};

}  // namespace engine

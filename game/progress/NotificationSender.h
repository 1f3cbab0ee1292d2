// Schedules the retention notification: one invitation back to the daily bonus 23 hours after the app
// goes to the background, all pending ones cancelled when it comes back. A single-instance manager over
// the engine's local-notification service; the ad bootstrap calls Init when its scene starts, Send on
// pause and CancelAll on resume. Main thread.
#pragma once

#include "engine/notify/LocalNotifications.h"
#include "engine/notify/NotificationChannel.h"
#include "engine/scene/Singleton.h"

class NotificationSender : public engine::Singleton<NotificationSender> {
  ENGINE_COMPONENT(NotificationSender, "NotificationSender")

 public:
  static constexpr int TEST = 10000;
  static constexpr int LONG_TIME_NO_SEE = 10001;
  static constexpr int UNFINISHED_GAME = 10002;  // declared; nothing sends it
  // Declared only: Send puts its own wording in the invitation.
  static constexpr const char* LONG_TIME_NO_SEE_TEXT =
      " \U0001F381\U0001F381 Your daily bonus awaits! Collect it and play a round of Solitaire.";

  // The one channel registered with the service.
  engine::NotificationChannel c1{
      .id = "quolden",
      .name = "GooglePlay",
      .description = "Generic notifications",
      .showsBadge = true,
      .showsLights = false,
      .vibrates = true,
      .highPriority = false,
      .style = engine::NotificationStyle::Popup,
      .privacy = engine::NotificationPrivacy::Public,
      .vibrationPattern = {},
  };

  // The service's manager, taken by Init (or the first Send); not owned.
  engine::LocalNotifications* notificationsManager = nullptr;

  // Takes the manager and initialises it with c1.
  void Init();
  // LONG_TIME_NO_SEE: the invitation in 23 hours; TEST: a test notification in 10 seconds; other ids
  // nothing. Before the manager is initialised it only initialises it.
  void Send(int id);
  // When the manager is initialised: cancel the pending one of id / all pending / dismiss all shown.
  void Cancel(int id);
  void CancelAll();
  void DismissAll();

 private:
  bool Ready() const { return notificationsManager && notificationsManager->IsInitialized(); }
};

/*
 * Hands two fixed notifications to the engine's shared service, each under its own id. Sending,
 * cancelling and dismissing first ask whether the service is taken and initialised; if not, Send
 * initialises it and the others do nothing.
 */
#include "game/progress/NotificationSender.h"

#include "engine/platform/PlatformInfo.h"

namespace {

constexpr int64_t kInvitationDelaySeconds = 82800;  // 23 hours
constexpr int64_t kTestDelaySeconds = 10;
constexpr const char* kInvitationBody =
    " \U0001F381\U0001F381 Your daily bonus awaits! Collect it and play a round of Solitaire. \U0001F60D ";
constexpr const char* kTestBody = "\U0001F381 test notifications";

}  // namespace

void NotificationSender::Init() {
  notificationsManager = &engine::LocalNotifications::Shared();
  notificationsManager->Initialize({c1});
}

void NotificationSender::Send(int id) {
  if (!Ready()) {
    // Nothing is scheduled by this call; the caller has to send again.
    Init();  // a first request only makes the service ready
    return;
  }
  const std::string& title = engine::PlatformInfo::ProductName();
  if (id == LONG_TIME_NO_SEE) {
    // The id given here is the one Cancel takes to withdraw this notification.
    notificationsManager->Schedule(kInvitationDelaySeconds, title, kInvitationBody, LONG_TIME_NO_SEE);
  } else if (id == TEST) {
    notificationsManager->Schedule(kTestDelaySeconds, title, kTestBody, TEST);
  }
}

void NotificationSender::Cancel(int id) {
  if (Ready()) notificationsManager->Cancel(id);
}

void NotificationSender::CancelAll() {
  if (Ready()) notificationsManager->CancelAll();
}

void NotificationSender::DismissAll() {
  if (Ready()) notificationsManager->DismissAll();
}

/*
 * Makes the classes that hold saved progress, settings and statistics, and the notification
 * sender, known to the component registry. It is one step of RegisterGameComponents, which
 * BuildMainScene runs before it creates the canvas.
 */
#include "game/progress/ProgressComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGDPRConfirm.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/progress/DataStatistics.h"
#include "game/progress/GameSaveData.h"
#include "game/progress/NotificationSender.h"

// BuildMainScene reaches this on every scene build, so each Register call must tolerate a class
// that is already registered.
void RegisterProgressComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<GameSaveData>();
  ComponentRegistry::Register<DataGameProgress>();
  ComponentRegistry::Register<DataGameUser>();
  ComponentRegistry::Register<DataGameAchievement>();
  ComponentRegistry::Register<DataStatistics>();
  ComponentRegistry::Register<DataSetting>();
  ComponentRegistry::Register<DataGDPRConfirm>();
  ComponentRegistry::Register<DataDailyChallenge>();
  ComponentRegistry::Register<NotificationSender>();
}

/*
 * Makes the daily challenge and achievement classes, list items and tips included, known to the
 * component registry as the last step of RegisterGameComponents.
 */
#include "game/screens/DailyScreensComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIAchievementItem.h"
#include "game/screens/UIDaily.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UIDailyItem.h"
#include "game/screens/UITipAchievement.h"
#include "game/screens/UITipDailyNoPlay.h"
#include "game/screens/UITipGetGift.h"
#include "game/screens/UITipTopNewAchievement.h"

// Several of these classes, such as UIDaily and UITipGetGift, are also registered by
// RegisterScreenComponents, so registration must accept repeats within a single start-up.
void RegisterDailyScreensComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIDailyChallenge>();
  ComponentRegistry::Register<UIDailyItem>();
  ComponentRegistry::Register<UIDaily>();
  ComponentRegistry::Register<UITipDailyNoPlay>();
  ComponentRegistry::Register<UIAchievement>();
  ComponentRegistry::Register<UIAchievementItem>();
  ComponentRegistry::Register<UITipAchievement>();
  ComponentRegistry::Register<UITipTopNewAchievement>();
  ComponentRegistry::Register<UITipGetGift>();
}

#include "game/screens/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/DemoAutoplay.h"
#include "game/screens/DialogTable.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIGDPRConfirmDialog.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UIMenuItem.h"
#include "game/screens/UIMessageTip.h"
#include "game/screens/UISaveNotice.h"
#include "game/screens/UITipGetGift.h"

void RegisterScreenComponents() {
  using engine::ComponentRegistry;
  // Every screen and dialog of the main scene, then the classes made at run time or inside them.
  for (const DialogRow& row : MainSceneDialogs()) row.registerType();
  ComponentRegistry::Register<UIControl>();
  ComponentRegistry::Register<UIMenuItem>();
  ComponentRegistry::Register<UILevelItem>();
  ComponentRegistry::Register<UIMessageTip>();
  ComponentRegistry::Register<UITipGetGift>();
  ComponentRegistry::Register<UIGDPRConfirmDialog>();
  ComponentRegistry::Register<DemoAutoplay>();
  ComponentRegistry::Register<UISaveNotice>();
}

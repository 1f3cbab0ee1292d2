#include "game/screens/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/DemoAutoplay.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIGDPRConfirmDialog.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UILogin.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UIMenuItem.h"
#include "game/screens/UIMessageTip.h"
#include "game/screens/UIOption.h"
#include "game/screens/UITipDailyLogin.h"
#include "game/screens/UITipGetGift.h"
#include "game/screens/UITipLock.h"
#include "game/screens/UITipQuit.h"
#include "game/screens/UITipRate.h"
#include "game/screens/UITipScore.h"
#include "game/screens/UITipShareUnlock.h"
#include "game/screens/UITipSolved.h"
#include "game/screens/UITipTheme.h"
#include "game/screens/UITipTop.h"
#include "game/screens/UITipUnlock.h"
#include "game/screens/UITipVideoAddHints.h"
#include "game/screens/UITipVideoOpen.h"
#include "game/screens/UITipVideoUnavailable.h"

void RegisterScreenComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIControl>();
  ComponentRegistry::Register<UIHome>();
  ComponentRegistry::Register<UIMenu>();
  ComponentRegistry::Register<UIMenuItem>();
  ComponentRegistry::Register<UILevel>();
  ComponentRegistry::Register<UILevelItem>();
  ComponentRegistry::Register<UITipTop>();
  ComponentRegistry::Register<UITipLock>();
  ComponentRegistry::Register<UITipUnlock>();
  ComponentRegistry::Register<UIOption>();
  ComponentRegistry::Register<UITipTheme>();
  ComponentRegistry::Register<UITipQuit>();
  ComponentRegistry::Register<UITipRate>();
  ComponentRegistry::Register<UITipScore>();
  ComponentRegistry::Register<UIMessageTip>();
  ComponentRegistry::Register<UITipVideoAddHints>();
  ComponentRegistry::Register<UITipVideoUnavailable>();
  ComponentRegistry::Register<UITipVideoOpen>();
  ComponentRegistry::Register<UITipShareUnlock>();
  ComponentRegistry::Register<UITipSolved>();
  ComponentRegistry::Register<UILogin>();
  ComponentRegistry::Register<UITipGetGift>();
  ComponentRegistry::Register<UITipDailyLogin>();
  ComponentRegistry::Register<UIGDPRConfirmDialog>();
  ComponentRegistry::Register<DemoAutoplay>();
}

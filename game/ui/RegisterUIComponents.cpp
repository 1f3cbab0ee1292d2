/*
 * Registers the dialog bases, the box layout, and the scroll and drag components with the engine's
 * component registry in a single call. It creates no components itself. A new component type of
 * this group needs its own line here, or this call will not register it.
 */
#include "game/ui/RegisterUIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/BoxLayout.h"
#include "game/ui/DragEventController.h"
#include "game/ui/ScrollPage.h"
#include "game/ui/ScrollRect.h"
#include "game/ui/UIDialog.h"
#include "game/ui/UIFloatDialog.h"
#include "game/ui/UIScrollRectController.h"
#include "game/ui/UIScrollRectController1.h"
#include "game/ui/ZelGameObject.h"

void RegisterUIComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<ZelGameObject>();
  ComponentRegistry::Register<UIDialog>();
  ComponentRegistry::Register<UIFloatDialog>();
  ComponentRegistry::Register<ScrollRect>();
  ComponentRegistry::Register<BoxLayout>();
  ComponentRegistry::Register<UIScrollRectController>();
  ComponentRegistry::Register<UIScrollRectController1>();
  ComponentRegistry::Register<ScrollPage>();
  ComponentRegistry::Register<DragEventController>();
}

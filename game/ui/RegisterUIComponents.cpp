#include "game/ui/RegisterUIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/board/UIControl.h"
#include "game/ui/UIDialog.h"
#include "game/ui/UIFloatDialog.h"
#include "game/ui/ZelGameObject.h"

void RegisterUIComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<ZelGameObject>();
  ComponentRegistry::Register<UIDialog>();
  ComponentRegistry::Register<UIFloatDialog>();
  ComponentRegistry::Register<UIControl>();
}

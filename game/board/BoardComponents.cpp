#include "game/board/BoardComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UILoadingScene.h"

void RegisterBoardComponents() {
  engine::ComponentRegistry::Register<DataLevelCsv>();
  engine::ComponentRegistry::Register<UILoadingScene>();
}

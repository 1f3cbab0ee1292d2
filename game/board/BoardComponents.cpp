/*
 * Registers nine component classes in one pass, each through its type argument alone. Templates
 * that name these types rely on this having run before they are instanced, and a new board
 * component needs both its include and its own Register line here.
 */
#include "game/board/BoardComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/ShowFPS.h"
#include "game/board/UIGame.h"
#include "game/board/UIGameHud.h"
#include "game/board/UILoadingScene.h"
#include "game/board/UIMahjong.h"
#include "game/board/UIShuffle.h"
#include "game/board/UITexture.h"
#include "game/board/UmengEvent.h"

void RegisterBoardComponents() {
  engine::ComponentRegistry::Register<DataLevelCsv>();
  engine::ComponentRegistry::Register<UILoadingScene>();
  engine::ComponentRegistry::Register<UIGame>();
  engine::ComponentRegistry::Register<UIMahjong>();
  engine::ComponentRegistry::Register<UIShuffle>();
  engine::ComponentRegistry::Register<UIGameHud>();
  engine::ComponentRegistry::Register<UITexture>();
  engine::ComponentRegistry::Register<ShowFPS>();
  engine::ComponentRegistry::Register<UmengEvent>();
}

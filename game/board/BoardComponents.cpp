#include "game/board/BoardComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIControl.h"
#include "game/board/UIGame.h"
#include "game/board/UILoadingScene.h"
#include "game/board/UIMahjong.h"
#include "game/board/UIShuffle.h"

void RegisterBoardComponents() {
  engine::ComponentRegistry::Register<DataLevelCsv>();
  engine::ComponentRegistry::Register<UILoadingScene>();
  engine::ComponentRegistry::Register<UIControl>();
  engine::ComponentRegistry::Register<UIGame>();
  engine::ComponentRegistry::Register<UIMahjong>();
  engine::ComponentRegistry::Register<UIShuffle>();
}

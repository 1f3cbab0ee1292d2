// A main-scene stand-in for board tests: a "Canvas" with the screen controller and the game screen made
// from their real templates, the stores on the test host's data directory, and helpers to start a level
// and to play it. One per test.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "game/audio/AudioComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/ProgressComponents.h"
#include "game/screens/UIControl.h"
#include "game/ui/RegisterUIComponents.h"
#include "tests/support/TestHost.h"

class BoardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUIComponents();
    RegisterProgressComponents();
    RegisterAudioComponents();
    RegisterBoardComponents();
    canvas = host.scene().CreateRoot("Canvas");
    control = canvas->AddComponent<UIControl>();
    engine::Node* gameNode = engine::Template::Instantiate("Prefabs/UIGame", canvas);
    ASSERT_NE(gameNode, nullptr);
    game = gameNode->GetComponent<UIGame>();
    ASSERT_NE(game, nullptr);
    control->uigame = game;
    game->onWin = [this] { ++wins; };
  }

  // Reads the packs of a kind once into the level store.
  void LoadPacks() {
    auto* data = DataLevelCsv::Instance();
    if (data->normalLevelData.empty()) data->LoadAll();
  }

  // Makes mode `modeId` (1..20) level `level` the present game and builds its board.
  void StartLevel(int modeId, int level, Define::GameMode kind = Define::GameMode::normal) {
    LoadPacks();
    if (kind == Define::GameMode::daily) {
      dailyMode.id = modeId;
      dailyMode.gameModeName = modeId == 1 ? "DailyEasy" : modeId == 2 ? "DailyNormal" : "DailyHard";
      control->mPresentMode = &dailyMode;
    } else {
      control->mPresentMode = DataGameProgress::Instance()->GetAllDataGameModeList()[modeId - 1];
    }
    control->gameMode = kind;
    game->SetSession(PlaySession{kind, control->mPresentMode, level, std::nullopt});
    game->node()->SetActive(true);
    game->StartNewGame();
  }

  // A tile made by hand at a layer, row and column (the list decides what blocks what).
  UIMahjong* Tile(int layer, int row, int column) {
    UIMahjong* t = UIMahjong::Create(game->mLayer[layer].get());
    t->SetData(game->mLayer[layer].get(), layer, row, column, [this](UIMahjong* m) { game->MjOnclick(m); });
    t->ShowPosition();
    return t;
  }

  std::set<UIMahjong*> FreeSet(const std::vector<UIMahjong*>& list) {
    std::set<UIMahjong*> out;
    for (UIMahjong* t : list) {
      if (t->mCanMatch) out.insert(t);
    }
    return out;
  }

  testing_support::TestHost host;
  engine::Node* canvas = nullptr;
  UIControl* control = nullptr;
  UIGame* game = nullptr;
  DataGameModeSave dailyMode;
  int wins = 0;
};

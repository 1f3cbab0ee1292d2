// The main scene for flow tests: built by BuildMainScene on the test host, the level packs loaded once,
// the services and daily hooks at their defaults, and helpers that walk the real buttons from the home
// screen to a level and play a board to the win with its dealt pairs. One per test.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/UIEvents.h"
#include "game/board/DailyBridge.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/MainScene.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UIOption.h"
#include "game/screens/UITipDailyLogin.h"
#include "game/screens/UITipGetGift.h"
#include "game/screens/UITipQuit.h"
#include "game/screens/UITipRate.h"
#include "game/screens/UITipScore.h"
#include "game/screens/UITipTop.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestServicesPort.h"

class ScreensFixture : public ::testing::Test {
 protected:
  ScreensFixture() {
    DailyBridge::Reset();
    Build();
  }
  ~ScreensFixture() override { DailyBridge::Reset(); }

  // The main scene as the loading scene leaves it: packs in memory, then the scene's first frames.
  void Build() {
    BuildMainScene(host.scene());
    LoadPacks();
    control = UIControl::gUIControl;
    ASSERT_NE(control, nullptr);
    game = control->uigame.get();
    ASSERT_NE(game, nullptr);
    host.RunFrames(2);
  }
  // Closes the app and opens it again on the same data.
  void Reopen() {
    host.Restart();
    Build();
  }
  static void LoadPacks() {
    auto* data = DataLevelCsv::Instance();
    if (data->normalLevelData.empty()) data->LoadAll();
  }

  bool Shown(const std::string& path) {
    engine::Node* n = host.Find(path);
    return n && n->activeInHierarchy();
  }
  std::string Text(const std::string& path) {
    engine::Node* n = host.Find(path);
    return n && n->text ? n->text->text : std::string("<no text at " + path + ">");
  }
  void Click(const std::string& path) { ASSERT_TRUE(host.Click(path)) << host.lastError; }

  // Past the home screen's first show of the day: its login gift collected and closed.
  void PastLoginGift() {
    host.RunSeconds(1);
    if (Shown("Canvas/UITipDailyLogin")) {
      Click("Canvas/UITipDailyLogin/Panel/BtnOk");
      host.RunSeconds(0.6);
    }
  }
  // From the home screen through the mode and level cards to a board that has moved in.
  void OpenLevel(int modeId, int level) {
    PastLoginGift();
    Click("Canvas/UIHome/BtnPlay");
    host.RunSeconds(0.6);
    Click("Canvas/UIMenu/View/Row/Page" + std::to_string((modeId - 1) / 10) + "/Mode" +
          std::to_string(modeId));
    host.RunSeconds(0.6);
    Click("Canvas/UILevel/View/Row/Page" + std::to_string((level - 1) / 20) + "/Level" +
          std::to_string(level));
    host.RunSeconds(2.5);
    ASSERT_TRUE(game->IsShow());
    ASSERT_FALSE(game->uiMjList.empty());
  }
  // Taps the dealt pairs, in deal order, until the board is cleared and the win flow has run.
  void PlayToWin() {
    const auto pairs = game->LastDeal().pairs;
    for (const auto& [a, b] : pairs) {
      ASSERT_TRUE(engine::UIEvents::Click(a->node()));
      ASSERT_TRUE(engine::UIEvents::Click(b->node()));
      host.RunFrames(1);
    }
    ASSERT_TRUE(host.RunUntil([&] { return game->mWin; }, 2000));
  }
  DataGameLevelSave* Level(const char* mode, int id) {
    return DataGameProgress::Instance()->GetGameLevelData(mode, id);
  }

  testing_support::TestHost host;
  // The services as the game sees them: "ads off" unless a test sets a call.
  testing_support::TestServicesPort services;
  UIControl* control = nullptr;
  UIGame* game = nullptr;
};

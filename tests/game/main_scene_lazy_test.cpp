// The main scene built lazily: the first screen's dialogs at once and the home screen taking input,
// the others made in the idle frames after it (or at once when a tap needs them), ending in the same
// scene as the eager build: the same dialogs, in the same drawing order, shown and hidden alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/screens/DialogLoader.h"
#include "game/screens/DialogTable.h"
#include "game/screens/MainScene.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILogin.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UITipDailyLogin.h"
#include "game/screens/UITipQuit.h"
#include "game/screens/UITipTheme.h"
#include "game/ui/UIDialog.h"
#include "tests/support/TestHost.h"

namespace {

using Canvas = std::vector<std::pair<std::string, bool>>;  // each child of the canvas: name, shown

struct Built {
  std::unique_ptr<testing_support::TestHost> host = std::make_unique<testing_support::TestHost>();
  UIControl* control = nullptr;
  DialogLoader* loader = nullptr;

  explicit Built(bool lazy) {
    ServicesPort::Install(nullptr);
    BuildMainScene(host->scene(), lazy);
    if (auto* data = DataLevelCsv::Instance(); data->normalLevelData.empty()) data->LoadAll();
    control = UIControl::gUIControl;
    loader = control ? control->node()->GetComponent<DialogLoader>() : nullptr;
  }
  ~Built() { ServicesPort::Install(nullptr); }

  Canvas Children() const {
    Canvas out;
    if (engine::Node* canvas = host->scene().FindRoot("Canvas")) {
      for (const auto& child : canvas->children()) out.emplace_back(child->name, child->activeInHierarchy());
    }
    return out;
  }
  int ErrorLines() const { return host->CountLog("", engine::LogLevel::Error); }
};

// The eager scene after `frames` frames: what every lazy build must end up as.
Canvas EagerAfter(int frames) {
  Built eager(false);
  EXPECT_EQ(eager.loader->Pending(), 0);
  eager.host->RunFrames(frames);
  return eager.Children();
}

TEST(MainSceneLazy, TheFirstScreenComesFirstAndTheRestInTheIdleFramesInTheEagerOrder) {
  const int rows = static_cast<int>(MainSceneDialogs().size());
  const int frames = rows + 5;
  const Canvas eager = EagerAfter(frames);

  Built lazy(true);
  ASSERT_NE(lazy.loader, nullptr);
  // Only the first screen's rows are made with the scene; the menu and the game screen wait.
  EXPECT_EQ(lazy.loader->Pending(), rows - 3);
  EXPECT_NE(lazy.control->uihome.get(), nullptr);
  EXPECT_NE(lazy.control->uiLogin.get(), nullptr);
  EXPECT_NE(lazy.control->uiTipDailyLogin.get(), nullptr);
  EXPECT_EQ(lazy.control->uimenu.get(), nullptr);
  EXPECT_EQ(lazy.control->uigame.get(), nullptr);

  lazy.host->RunFrames(1);
  ASSERT_TRUE(lazy.control->uihome->IsShow());
  EXPECT_GT(lazy.loader->Pending(), 0);

  lazy.host->RunFrames(frames - 1);
  EXPECT_EQ(lazy.loader->Pending(), 0);
  for (const DialogRow& row : MainSceneDialogs()) {
    if (row.get) {
      EXPECT_NE(row.get(*lazy.control), nullptr) << row.templateName;
    }
  }
  EXPECT_EQ(lazy.Children(), eager);
  EXPECT_EQ(lazy.ErrorLines(), 0);
}

TEST(MainSceneLazy, ATapBeforeTheIdleFramesFindsEveryScreen) {
  const Canvas eager = EagerAfter(2);

  Built lazy(true);
  lazy.host->RunFrames(2);
  ASSERT_GT(lazy.loader->Pending(), 0);
  // What the front-end runs before it hands on input: everything left is made now, in its place.
  DialogLoader::FinishCurrent();
  EXPECT_EQ(lazy.loader->Pending(), 0);
  EXPECT_EQ(lazy.Children(), eager);

  // Past the login gift of the new day, the home screen's Play opens the modes.
  if (lazy.control->uiTipDailyLogin->IsShow()) {
    ASSERT_TRUE(lazy.host->Click("Canvas/UITipDailyLogin/Panel/BtnOk")) << lazy.host->lastError;
    lazy.host->RunSeconds(0.6);
  }
  ASSERT_TRUE(lazy.host->Click("Canvas/UIHome/BtnPlay")) << lazy.host->lastError;
  lazy.host->RunSeconds(0.6);
  EXPECT_TRUE(lazy.control->uimenu->IsShow());
  EXPECT_EQ(lazy.ErrorLines(), 0);
}

TEST(MainSceneLazy, FinishingWithNoMainSceneOrNothingLeftDoesNothing) {
  DialogLoader::FinishCurrent();  // no controller awake
  Built eager(false);
  const Canvas before = eager.Children();
  DialogLoader::FinishCurrent();
  EXPECT_EQ(eager.Children(), before);
  EXPECT_EQ(eager.loader->Pending(), 0);
}

// A row's dialog is reached by its class, whether its slot is a named member of the controller or the
// row's own (the theme dialog's), and a row-owned dialog is made, hidden and shown like the others.
TEST(MainSceneLazy, EachRowsDialogIsReachedByItsClassAndARowOwnedOneShowsLikeTheOthers) {
  for (bool lazy : {false, true}) {
    SCOPED_TRACE(lazy ? "lazy" : "eager");
    Built built(lazy);
    ASSERT_NE(built.control, nullptr);
    if (lazy) {
      EXPECT_EQ(built.control->Dialog<UITipTheme>(), nullptr);  // not made yet
    }
    built.host->RunFrames(static_cast<int>(MainSceneDialogs().size()) + 5);
    ASSERT_EQ(built.loader->Pending(), 0);
    EXPECT_EQ(built.control->Dialog<UITipQuit>(), built.control->uitipquit.get());
    EXPECT_EQ(built.control->Dialog<UIGame>(), built.control->uigame.get());
    EXPECT_EQ(built.control->Dialog<UIHome>(), built.control->uihome.get());
    UITipTheme* theme = built.control->Dialog<UITipTheme>();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->node()->name, "UITipTheme");
    EXPECT_FALSE(theme->IsShow());
    EXPECT_EQ(built.control->Show<UITipTheme>(false), theme);
    EXPECT_TRUE(theme->IsShow());
    EXPECT_EQ(built.ErrorLines(), 0);
  }
}

}  // namespace

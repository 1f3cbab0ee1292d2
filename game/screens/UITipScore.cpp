#include "game/screens/UITipScore.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/FieldBinder.h"
#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/screens/UITipTop.h"

void UITipScore::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Nodes("mStarPartical", mStarPartical);
  b.Node("mPresentStarNum", mPresentStarNum);
  b.Node("mPresentStarProgress", mPresentStarProgress);
  b.Node("mStarProgressBar", mStarProgressBar);
  b.Node("mReststarInfo", mReststarInfo);
  b.Node("Tip_StarksNumber", Tip_StarksNumber);
  b.Node("imgCrown", imgCrown);
  b.Node("mNextLevelBtn", mNextLevelBtn);
}

void UITipScore::BeforeShow() {
  OpenStar(0);
  // The level just won: the game screen's session.
  UIControl* control = UIControl::gUIControl;
  DataGameProgress* progress = DataGameProgress::Instance();
  const UIGame* game = control ? control->uigame.get() : nullptr;
  if (!game || !game->Session().mode || !progress) return;
  const std::string& mode = game->Session().mode->gameModeName;
  DataGameLevelSave* level = progress->GetGameLevelData(mode, game->Session().level);
  DataGameLevelSave* next = progress->GetGameLevelData(mode, game->Session().level + 1);
  int stars = control->GetGameModeLevelStar(mode);
  if (!level || level->levelState != Define::LevelState::isFinish) ++stars;
  screens::SetText(mPresentStarNum, std::to_string(stars));
  screens::SetText(mPresentStarProgress,
                   std::to_string(stars) + "/" + std::to_string(DataGameProgress::kLevelsPerMode));
  if (engine::Node* bar = mStarProgressBar.get()) {
    const float width = std::max(static_cast<float>(stars) / 60.0f * kBarWidth, kBarMinWidth);
    bar->SetSize({width, bar->Size().y});
  }
  char left[32];
  std::snprintf(left, sizeof left, "%.2f", (1.0 - static_cast<double>(stars) / 60.0) * 100.0);
  screens::SetText(mReststarInfo, std::string("Left ") + left + "% you can get crown.");
  if (next) {
    screens::SetShown(imgCrown, false);
    screens::SetShown(Tip_StarksNumber, true);
    screens::SetText(mNextLevelBtn, "Next");
  } else {
    screens::SetShown(imgCrown, true);
    screens::SetShown(Tip_StarksNumber, false);
    screens::SetText(mNextLevelBtn, "Menu");
    screens::SetText(mReststarInfo, mode + " levels complete!");
  }
}

// The number is ignored: the whole list of star nodes is shown, whatever the result was.
void UITipScore::OpenStar(int /*num*/) {
  for (auto& star : mStarPartical) screens::SetShown(star, true);
}

void UITipScore::CloseAllStar() {
  for (auto& star : mStarPartical) screens::SetShown(star, false);
}

void UITipScore::CloseTopBanner() {
  UIControl* control = UIControl::gUIControl;
  // The banner may be absent or hidden after a win, so it is closed only when it is really
  // showing.
  if (UITipTop* top = control ? control->uiTipTop.get() : nullptr; top && top->IsShow()) top->Close(true);
}

void UITipScore::ClickToRetry() {
  screens::PlayClick();
  CloseAllStar();
  Close(true);
  UIControl* control = UIControl::gUIControl;
  if (UIGame* game = control ? control->uigame.get() : nullptr) game->ReStartGame();
  CloseTopBanner();
}

void UITipScore::ClickToNextLevel() {
  screens::PlayClick();
  CloseAllStar();
  Close(true);
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  if (game && game->Session().mode) {
    if (std::optional<PlaySession> next = game->Session().NextLevel()) {
      game->SetSession(*next);
      game->StartNewGame();
    } else {
      game->Close(true);
    }
  }
  CloseTopBanner();
}

void UITipScore::OnTrophyBtn() {
  screens::PlayClick();
}

void UITipScore::FBShare() {
  screens::PlayClick();
}

bool UITipScore::OnUIEvent(std::string_view name) {
  if (name == "ClickToRetry")
    ClickToRetry();
  else if (name == "ClickToNextLevel")
    ClickToNextLevel();
  else if (name == "OnTrophyBtn")
    OnTrophyBtn();
  else if (name == "FBShare")
    FBShare();
  else
    return false;
  return true;
}

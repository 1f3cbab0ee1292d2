/*
 * Script actions that play and check the board. RegisterGameScriptActions ties each name to its
 * handler, which finds the running game through UIControl's global pointer and reports failure by
 * returning false with a reason in error. Pairs come from the recorded deal, not from a search for
 * matches.
 */
#include "app/mahjong/GameScriptActions.h"

#include <algorithm>

#include "app/core/ScriptActions.h"
#include "engine/scene/UIEvents.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/screens/UIControl.h"

namespace mahjong {
namespace {

// Text already in error also gives null, so callers must pass it in empty.
UIGame* Game(std::string& error) {
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  if (!game || !game->IsShow()) error = "the game screen is not shown";
  return error.empty() ? game : nullptr;
}

bool TapPair(const std::string& argument, std::string& error) {
  UIGame* game = Game(error);
  if (!game) return false;
  // A tile is looked up by address before it is dereferenced, since the deal may still list tiles
  // that have left the board.
  auto onBoard = [&](UIMahjong* t) {
    return std::count(game->uiMjList.begin(), game->uiMjList.end(), t) > 0;
  };
  for (auto [a, b] : game->LastDeal().pairs) {
    if (!onBoard(a) || !onBoard(b) || !a->mCanMatch || !b->mCanMatch) continue;
    if (!engine::UIEvents::Click(a->node(), &error) || !engine::UIEvents::Click(b->node(), &error))
      return false;
    return true;
  }
  if (argument == "optional" && game->uiMjList.empty()) return true;  // the board is already cleared
  error = "no dealt pair is free on the board";
  return false;
}

bool ExpectWon(const std::string&, std::string& error) {
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  if (game && game->mWin) return true;
  error = "the board has not been cleared";
  return false;
}

}  // namespace

void RegisterGameScriptActions() {
  app::ScriptActions::Register("tap-pair", TapPair);
  app::ScriptActions::Register("expect-won", ExpectWon);
}

}  // namespace mahjong

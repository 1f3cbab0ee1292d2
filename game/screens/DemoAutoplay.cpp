/*
 * Plays the dealt board by sending click events to tiles on a timer. Update first checks that the
 * game screen can be played and that the next tap is due, then NextTap picks a tile from the last
 * deal's pairs. Between taps, pending_ remembers the first tile so that the next tap can finish
 * its pair.
 */
#include "game/screens/DemoAutoplay.h"

#include <algorithm>

#include "engine/scene/UIEvents.h"
#include "engine/time/Clock.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/screens/UIControl.h"

UIMahjong* DemoAutoplay::NextTap() const {
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  if (!game) return nullptr;
  const auto onBoard = [game](UIMahjong* t) {
    return std::find(game->uiMjList.begin(), game->uiMjList.end(), t) != game->uiMjList.end();
  };
  // The pointer is only compared with the board's current tiles here, so a tile that has since
  // left the board is never dereferenced.
  if (pending_ && onBoard(pending_)) {
    for (const auto& [a, b] : game->LastDeal().pairs) {
      if (a == pending_ && onBoard(b)) return b;
      if (b == pending_ && onBoard(a)) return a;
    }
  }
  for (const auto& [a, b] : game->LastDeal().pairs) {
    if (onBoard(a) && onBoard(b)) return a;
  }
  return nullptr;
}

void DemoAutoplay::Update() {
  UIControl* control = UIControl::gUIControl;
  UIGame* game = control ? control->uigame.get() : nullptr;
  const double now = engine::Clock::Current().time();
  const bool playing =
      game && game->IsShow() && !game->mWin && !game->uiMjList.empty() && control->CountActiveDialogs() == 2;
  // Any interruption drops the half-played pair and the timer, so play resumes with the full
  // settling delay.
  if (!playing) {
    nextTapAt_ = -1;
    pending_ = nullptr;
    return;
  }
  // A board that becomes playable at 10.0 s gets its first tap at about 12.2 s, then one at about
  // 12.6 s.
  if (nextTapAt_ < 0) nextTapAt_ = now + kSettleSeconds;
  if (now < nextTapAt_) return;
  nextTapAt_ = now + kTapSeconds;
  UIMahjong* tile = NextTap();
  if (!tile) return;
  const bool second = pending_ && tile != pending_;
  pending_ = second ? nullptr : tile;
  engine::UIEvents::Click(tile->node());
}

// The demo's player: while the game screen shows a board and nothing is open over it, it taps the
// board's dealt pairs in deal order (a sequence of legal moves), one tap every 0.4 s, until the board is
// cleared. Added to the main scene only for `mahjong --demo`. Main thread.
#pragma once

#include "engine/scene/Component.h"

class UIMahjong;

class DemoAutoplay : public engine::Component {
  ENGINE_COMPONENT(DemoAutoplay, "DemoAutoplay")

 public:
  static constexpr double kTapSeconds = 0.4;
  // Time for the board's layers to fly in before the first tap.
  static constexpr double kSettleSeconds = 2.2;

  void Update() override;

 private:
  UIMahjong* NextTap() const;

  double nextTapAt_ = -1;
  UIMahjong* pending_ = nullptr;  // the first tile of the pair being played
};

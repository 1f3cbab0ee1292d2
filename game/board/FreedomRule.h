// The freedom rule over a list of tiles: each tile is free unless it has a side neighbour on both sides
// or is covered by a tile of a higher layer, judged against the tiles of that same list only. Blockers
// are recorded (left, right, top) and tiles tinted. Coordinates are looked up in per-layer tables
// instead of scanning the list, giving the same first-in-list-order answers. Reused by the game screen
// for every evaluation; main thread.
#pragma once

#include <array>
#include <vector>

class UIMahjong;

class FreedomRule {
 public:
  FreedomRule();
  void Evaluate(const std::vector<UIMahjong*>& mjlist);

 private:
  // Coordinates of anchors plus every offset stay within this window.
  static constexpr int kLow = -64;
  static constexpr int kSpan = 36 * 17 + 128;
  static int Slot(int coordinate) { return coordinate - kLow; }
  bool InRange(int coordinate) const { return coordinate >= kLow && coordinate < kLow + kSpan; }
  // Index in the list of the first tile at this coordinate in this layer; -1 when none.
  int First(int layer, int coordinate) const {
    return InRange(coordinate) ? first_[layer][Slot(coordinate)] : -1;
  }

  std::array<std::array<int, kSpan>, 9> first_;
  std::vector<std::pair<int, int>> touched_;  // (layer, slot) to clear after an evaluation
};

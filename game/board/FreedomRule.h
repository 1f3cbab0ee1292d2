// The freedom rule over a list of tiles: each tile is free unless it has a side neighbour on both sides
// or is covered by a tile of a higher layer, judged against the tiles of that same list only. Blockers
// are recorded (left, right, top) and tiles tinted. Coordinates are looked up in per-layer tables
// instead of scanning the list, giving the same first-in-list-order answers. Reused by the game screen
// for every evaluation; main thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class UIMahjong;

class FreedomRule {
 public:
  FreedomRule();
  void Evaluate(const std::vector<UIMahjong*>& mjlist);
  // The same as Evaluate(mjlist) when the only change since the last evaluation is that `removed` left
  // the list: only the tiles one of them blocked can change, so only those are judged again.
  void EvaluateAfterRemoval(const std::vector<UIMahjong*>& mjlist, const std::vector<UIMahjong*>& removed);

 private:
  void Index(const std::vector<UIMahjong*>& mjlist);
  void Judge(UIMahjong* t, const std::vector<UIMahjong*>& mjlist);
  void ClearIndex();

  // Coordinates of anchors plus every offset stay within this window.
  static constexpr int kLow = -64;
  static constexpr int kSpan = 36 * 17 + 128;
  static int Slot(int coordinate) { return coordinate - kLow; }
  bool InRange(int coordinate) const { return coordinate >= kLow && coordinate < kLow + kSpan; }
  // Index in the list of the first tile at this coordinate in this layer; -1 when none.
  int First(int layer, int coordinate) const {
    return InRange(coordinate) ? first_[layer][Slot(coordinate)] : -1;
  }

  uint16_t Layers(int coordinate) const { return InRange(coordinate) ? layers_[Slot(coordinate)] : 0; }

  std::array<std::array<int, kSpan>, 9> first_;
  std::array<uint16_t, kSpan> layers_;        // bit L set: some tile of layer L has this coordinate
  std::vector<std::pair<int, int>> touched_;  // (layer, slot) to clear after an evaluation
  std::vector<UIMahjong*> partners_;          // scratch
  uint32_t removalEpoch_ = 0;
};

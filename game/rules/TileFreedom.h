// The freedom rule on plain tile places: a tile is free unless it has a side neighbour on both sides or
// is covered by a tile of a higher layer, judged against the tiles of one list only, with its blockers
// recorded (left, right, top) as tile ids. Pure (standard library only); the dealer owns one, and the
// game screen's FreedomRule applies its answers to the tile views. Not thread-safe: one per user.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/rules/LevelLayout.h"

namespace game {

// Where one tile lies, as the freedom rule sees it.
struct TilePlace {
  int layer = 0;
  int coordinate = 0;  // column + 36 x row of the anchor

  static TilePlace Of(const TileAnchor& anchor) { return {anchor.layer, anchor.Coordinate()}; }
  friend bool operator==(const TilePlace&, const TilePlace&) = default;
};

// One tile's answer: free or not, and the tiles that block it in the order they were found.
struct TileJudgement {
  bool free = true;
  int blockerCount = 0;
  std::array<int, 3> blockers{};  // tile ids: a left and a right neighbour, then one covering tile

  friend bool operator==(const TileJudgement&, const TileJudgement&) = default;
};

class TileFreedom {
 public:
  TileFreedom();

  // Judges every tile of `list` (ids into `places`, in list order) against the tiles of `list` only and
  // writes judged[id] for each of them; judged must hold an entry for every id. The first tile in list
  // order wins where two share a place.
  void Evaluate(const std::vector<TilePlace>& places, const std::vector<int>& list,
                std::vector<TileJudgement>& judged);
  // Builds the index as Evaluate does without judging, for a caller that holds these tiles' answers from
  // an evaluation of the same places and list (EvaluateAfterRemoval may follow).
  void Reindex(const std::vector<TilePlace>& places, const std::vector<int>& list) { Index(places, list); }
  // The same as Evaluate when the only change since the last evaluation of these tiles is that the ids
  // in `removed` left the list: only the tiles one of them blocked are judged again.
  void EvaluateAfterRemoval(const std::vector<TilePlace>& places, const std::vector<int>& list,
                            const std::vector<int>& removed, std::vector<TileJudgement>& judged);

 private:
  void Index(const std::vector<TilePlace>& places, const std::vector<int>& list);
  // Writes the answer field by field into `out` (a judgement built on the stack and copied whole would be
  // read back before its parts were stored).
  void Judge(const TilePlace& place, const std::vector<int>& list, TileJudgement& out) const;
  // Judge on a tile of layers 0..8; kFast: its coordinate and every offset of it fit the tables.
  template <bool kFast>
  void JudgeIn(const TilePlace& place, const std::vector<int>& list, TileJudgement& out) const;
  void ClearIndex();
  // Takes `removed` out of the kept index when it was built from `list` plus exactly those tiles, every
  // one of them indexed at a place of its own; false (the index unchanged or partly updated) otherwise.
  bool Unindex(const std::vector<TilePlace>& places, const std::vector<int>& list,
               const std::vector<int>& removed);
  // Judges again the tiles of the index that name a tile of `removed` as a blocker, found from the
  // removed tiles' places through the offsets turned around.
  void RejudgeAround(const std::vector<TilePlace>& places, const std::vector<int>& removed,
                     std::vector<TileJudgement>& judged);

  // Coordinates of anchors plus every offset stay within this window.
  static constexpr int kLow = -64;
  static constexpr int kSpan = 36 * 17 + 128;
  static int Slot(int coordinate) { return coordinate - kLow; }
  static bool InRange(int coordinate) { return coordinate >= kLow && coordinate < kLow + kSpan; }
  // Position in the list of the first tile at this coordinate in this layer; -1 when none.
  int First(int layer, int coordinate) const {
    return InRange(coordinate) ? first_[layer][Slot(coordinate)] : -1;
  }
  uint16_t Layers(int coordinate) const { return InRange(coordinate) ? layers_[Slot(coordinate)] : 0; }

  std::array<std::array<int, kSpan>, 9> first_;
  std::array<uint16_t, kSpan> layers_;        // bit L set: some tile of layer L has this coordinate
  std::vector<std::pair<int, int>> touched_;  // (layer, slot) to clear after an evaluation
  std::vector<uint32_t> removedMark_;         // per tile id: the epoch it last left the list in
  uint32_t removalEpoch_ = 0;
  // The index outlives an evaluation: it is taken down at the next one, or narrowed when tiles only left.
  // Its positions are into indexed_ (the list it was built from); removal keeps the list's order, so they
  // still compare in list order.
  std::vector<int> indexed_;
  size_t indexedLeft_ = 0;     // tiles of indexed_ still in the index
  bool onePlaceEach_ = false;  // every tile of indexed_ is indexed, no two at one place
};

}  // namespace game

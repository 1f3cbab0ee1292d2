// The dealer on plain tiles: it plays the game forwards on the empty board, taking pairs of tiles that
// are free among the undealt ones and giving both the same suit, so every deal is a sequence of legal
// moves that clears the board. Dead ends redeal within a budget; when it is spent the deal asks for a
// restart. Pure (no views): the game screen applies a DealResult to its tiles, and tools deal with it
// directly. One per user (it keeps the freedom tables); not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"
#include "game/rules/TileFreedom.h"

namespace game {

// What one call of Dealer::DealMj did. Tiles are named by their index in the list that was dealt.
struct DealResult {
  // The suit given to each tile (-1: none); a view shows it through its face mapping.
  std::vector<int> suits;
  // The pairs of the attempt that ended the deal, in deal order (when the game must restart: the pairs
  // the last, dead-ended attempt had dealt).
  std::vector<std::pair<int, int>> pairs;
  // A tile left alone with nothing behind it (a layout with an odd number of tiles): it leaves the board.
  std::vector<int> dropped;
  // Each tile's freedom as the last attempt last judged it among the tiles still undealt then.
  std::vector<TileJudgement> freedom;
  int redeals = 0;         // dead ends that were dealt again
  bool restarted = false;  // the budget ran out: the game must be rebuilt from its layout
  int redealTimes = 0;     // the budget left after the deal
  int undealt = 0;         // tiles the last attempt left without a suit
  // The dealer's diagnostic lines, in the order the deal produced them.
  std::vector<std::string> log;
};

class Dealer {
 public:
  static constexpr int kRedealBudget = 10;

  // Deals suits to `tiles`. Pair k of an attempt gets suits[k] (cycled) or, with no suit list, k. Each
  // dead end costs one of `redealTimes`; while some is left the deal starts again from the same tiles
  // and suits, otherwise it stops and reports a restart. Draws from `random` only.
  DealResult DealMj(const std::vector<TilePlace>& tiles, const std::vector<int>& suits, int redealTimes,
                    engine::Random& random);

  // Removes two tiles from `list` (tile ids) and returns them: both when it holds two, none when fewer;
  // from three on the first is drawn uniformly and the second preferably away from the first one's own
  // and side-neighbour places.
  static std::vector<int> GetTowItems(std::vector<int>& list, const std::vector<TilePlace>& tiles,
                                      engine::Random& random);
  // The first entry of `faces` with the first later entry of the same face (their positions), or the
  // first alone when it has no twin; empty for an empty list.
  static std::vector<int> FindOnePair(const std::vector<int>& faces);
  // The suit list a shuffle deals: (count div 2) times the face of the first tile left together with its
  // first twin, in board order; one entry per pair still on the board.
  static std::vector<int> ShuffleSuits(const std::vector<int>& faces);

  // The face a view shows for `suitid` with `faceCount` faces: the id itself while it is a face, else
  // the id modulo one less than the face count.
  static int FaceOf(int suitid, int faceCount) {
    // The wrap divides by one less than the face count (the last face only shows for the index itself).
    if (suitid <= faceCount - 1 || faceCount < 2) return suitid;
    return suitid % (faceCount - 1);
  }

  // Each tile's freedom among all the tiles dealt, as the last deal's last attempt judged it first
  // (blockers named by their index in the list dealt).
  const std::vector<TileJudgement>& WholeJudgement() const { return whole_; }

  // Re-judges every undealt tile after each pass instead of only those the pass's pairs were blocking
  // (the same answers, slower; tests compare the two).
  bool fullEvaluation = false;

 private:
  // One attempt; returns true when it ran into a dead end.
  bool Attempt(const std::vector<TilePlace>& tiles, const std::vector<int>& suits, engine::Random& random,
               DealResult& out);

  // A tile GetTowItems may take, with its coordinate beside it so one erase moves both.
  struct Candidate {
    int id = 0;
    int at = 0;
  };
  // GetTowItems without allocating: the two tiles go to first and second (false: fewer than two in
  // `list`), which loses their entries.
  static bool TakeTwo(std::vector<Candidate>& list, engine::Random& random, int& first, int& second);

  TileFreedom freedom_;
  std::vector<TileJudgement> whole_;
  std::vector<TilePlace> wholePlaces_;  // the places whole_ judged
  std::vector<int> list_, removed_;     // scratch of an attempt
  std::vector<Candidate> free_;
  std::vector<uint32_t> gone_;  // per tile: the sweep that took it off the list
  uint32_t sweep_ = 0;
};

}  // namespace game

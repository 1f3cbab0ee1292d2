// The board of one game without its views: every tile's place and face by tile number (the order the
// board made them), the tiles still on it in board order, the pending selection, the pairs taken in
// order (the undo stack), the deal's pairs, the hinted tiles, the shuffle-used flag, the redeal budget,
// each tile's freedom and the free pairs, and the board's save record. The game screen draws it and
// forwards taps to it; tools play it alone. One per board; not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"
#include "game/rules/BoardSave.h"
#include "game/rules/Dealer.h"
#include "game/rules/LevelLayout.h"
#include "game/rules/TileFreedom.h"

namespace game {

class BoardState {
 public:
  using Pair = std::pair<int, int>;

  // What a tap on a tile did.
  enum class Tap {
    Selected,  // nothing was selected: this tile is now
    Kept,      // the selected tile tapped again: it stays selected
    Replaced,  // another face was selected: this tile is selected in its place
    Taken,     // the selected tile's twin: the pair left the board
    Ignored,   // not a free tile on the board
  };

  // A new board of the layout's tiles, every one on the board, none dealt (face 1 as the views start),
  // the redeal budget given, nothing taken.
  void Lay(const LevelLayout& layout, int redealTimes = Dealer::kRedealBudget) {
    Lay(layout.Anchors(), redealTimes);
  }
  // The same with the tiles numbered in the order of `anchors`.
  void Lay(const std::vector<TileAnchor>& anchors, int redealTimes = Dealer::kRedealBudget);
  // A dealt board of tiles at `places` with `faces` (one each; -1: the tile is not on the board), for
  // players that deal with the dealer themselves. A full redeal budget, nothing taken.
  void Lay(const std::vector<TilePlace>& places, const std::vector<int>& faces);
  // Gives a tile another face (a board set by hand); the board is judged again.
  void SetFace(int tile, int face);

  // Deals `tiles` (tile numbers; the board's tiles in board order when a new board is dealt) with the
  // dealer, the redeal budget and `suits` (see Dealer::DealMj); faces are the suits as `faceCount` faces
  // show them. The deal's pairs become the board's, an odd tile left alone leaves the board for good
  // (the tile numbers after it move down by one), the budget is what the deal left. The answer names
  // tiles by their position in `tiles`. Judges the board afterwards. A list naming a tile the board does
  // not have changes nothing (the answer deals no tile and says why in its log).
  DealResult Deal(const std::vector<int>& tiles, const std::vector<int>& suits, int faceCount, Dealer& dealer,
                  engine::Random& random);
  // A new board's deal: every tile on it, one suit per pair.
  DealResult DealNew(int faceCount, Dealer& dealer, engine::Random& random) {
    return Deal(board_, {}, faceCount, dealer, random);
  }
  // The shuffle's two steps: Shuffled marks this board's one shuffle spent, clears the hint and returns
  // the suits it deals (Dealer::ShuffleSuits of the faces on the board); the deal of the board's tiles
  // with them follows (the game screen deals once its board is hidden).
  std::vector<int> BeginShuffle();
  DealResult Shuffle(int faceCount, Dealer& dealer, engine::Random& random);

  // A tap on a free tile on the board (any other tap is ignored). The selected tile's
  // twin takes the pair; another face replaces the selection. A tap on a tile outside the hint ends it.
  Tap TapTile(int tile);
  // Takes two free tiles of one face from the board; false (nothing changed) for any other two.
  bool Take(int a, int b);
  // Undo: a pending selection is dropped first; otherwise the last pair taken comes back to the end of
  // the board. Returns the tiles it put back (one: the selection dropped; none: nothing to undo).
  std::vector<int> Undo();

  // Hints a pair of free tiles of one face among the free tiles not hinted yet (drawn from `random`);
  // false when there is none (nothing changes).
  bool Hint(engine::Random& random);
  void ClearHint() { hint_.clear(); }
  // The positions of a pair of one face in `faces` (the first drawn, then searched in turn), or empty.
  static std::vector<int> PairAmong(const std::vector<int>& faces, engine::Random& random);

  // The save record of this board for the game `kind`, `mode`, `level`.
  BoardSave Record(int kind, const std::string& mode, int level) const;
  // The board a save record holds, checked against the level's rows and face count first; nothing when
  // it cannot be (`error` says why).
  static std::optional<BoardState> FromRecord(const BoardSave& record, const LevelRows& layout, int faceCount,
                                              std::string* error = nullptr);

  // Re-judges every tile on the board (after the caller changed nothing: the same answers).
  void Judge();

  int TileCount() const { return static_cast<int>(anchors_.size()); }
  const TileAnchor& Anchor(int tile) const { return anchors_[static_cast<size_t>(tile)]; }
  const std::vector<TilePlace>& Places() const { return places_; }
  int Face(int tile) const { return faces_[static_cast<size_t>(tile)]; }
  const std::vector<int>& Faces() const { return faces_; }
  // The tiles on the board, in board order (taken tiles put back by undo go to its end).
  const std::vector<int>& OnBoard() const { return board_; }
  bool IsOnBoard(int tile) const {
    return tile >= 0 && static_cast<size_t>(tile) < onBoard_.size() && onBoard_[static_cast<size_t>(tile)];
  }
  bool Cleared() const { return board_.empty(); }
  // A tile's freedom and blockers (tile numbers) as last judged among the tiles on the board.
  const TileJudgement& Judgement(int tile) const { return judged_[static_cast<size_t>(tile)]; }
  bool IsFree(int tile) const { return Judgement(tile).free; }
  // The pairs of free tiles of one face on the board: n free tiles of a face give n (n - 1) / 2.
  int FreePairs() const { return freePairs_; }
  // Tiles on the board and none of them can be taken.
  bool Stuck() const { return freePairs_ == 0 && !board_.empty(); }

  int Selected() const { return selected_; }  // -1: none
  const std::vector<Pair>& Taken() const { return taken_; }
  const std::vector<Pair>& DealtPairs() const { return dealt_; }
  const std::vector<int>& Hinted() const { return hint_; }
  bool IsHinted(int tile) const;
  bool ShuffleUsed() const { return shuffleUsed_; }
  int RedealTimes() const { return redealTimes_; }
  void SetRedealTimes(int times) { redealTimes_ = times; }
  // Redeals over every deal of this board, and whether one of them spent the budget (the game must be
  // rebuilt from its layout).
  int Redeals() const { return redeals_; }
  bool Restarted() const { return restarted_; }

 private:
  void Count();
  void Drop(int tile);

  std::vector<TileAnchor> anchors_;
  std::vector<TilePlace> places_;
  std::vector<int> faces_;
  std::vector<int> board_;
  std::vector<char> onBoard_;  // per tile: in board_
  std::vector<Pair> taken_;
  std::vector<Pair> dealt_;
  std::vector<int> hint_;
  std::vector<TileJudgement> judged_;
  int selected_ = -1;
  int freePairs_ = 0;
  int redealTimes_ = Dealer::kRedealBudget;
  int redeals_ = 0;
  bool restarted_ = false;
  bool shuffleUsed_ = false;
  TileFreedom freedom_;
  std::vector<int> freeByFace_;        // scratch
  std::vector<TilePlace> dealPlaces_;  // scratch: the places of the tiles a deal is given
};

}  // namespace game

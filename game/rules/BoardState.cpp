#include "game/rules/BoardState.h"

#include <algorithm>

namespace game {

void BoardState::Lay(const std::vector<TileAnchor>& anchors, int redealTimes) {
  *this = BoardState{};
  redealTimes_ = redealTimes;
  anchors_ = anchors;
  places_.reserve(anchors_.size());
  for (const TileAnchor& a : anchors_) places_.push_back(TilePlace::Of(a));
  faces_.assign(anchors_.size(), 1);
  board_.resize(anchors_.size());
  for (size_t i = 0; i < board_.size(); ++i) board_[i] = static_cast<int>(i);
  onBoard_.assign(anchors_.size(), 1);
  judged_.assign(anchors_.size(), TileJudgement{});
  Judge();
}

void BoardState::Lay(const std::vector<TilePlace>& places, const std::vector<int>& faces) {
  *this = BoardState{};
  places_ = places;
  anchors_.reserve(places.size());
  for (const TilePlace& p : places) anchors_.push_back({p.layer, p.coordinate / 36, p.coordinate % 36});
  faces_ = faces;
  faces_.resize(places.size(), -1);
  onBoard_.assign(places.size(), 0);
  for (size_t i = 0; i < places.size(); ++i) {
    if (faces_[i] < 0) continue;
    board_.push_back(static_cast<int>(i));
    onBoard_[i] = 1;
  }
  judged_.assign(places.size(), TileJudgement{});
  Judge();
}

void BoardState::SetFace(int tile, int face) {
  if (tile < 0 || tile >= TileCount()) return;
  faces_[static_cast<size_t>(tile)] = face;
  Judge();
}

DealResult BoardState::Deal(const std::vector<int>& tiles, const std::vector<int>& suits, int faceCount,
                            Dealer& dealer, engine::Random& random) {
  for (int t : tiles) {
    if (t < 0 || t >= TileCount()) {
      DealResult refused;
      refused.redealTimes = redealTimes_;
      refused.log.push_back("the deal names tile " + std::to_string(t) + ", which the board does not have");
      return refused;
    }
  }
  dealPlaces_.resize(tiles.size());
  for (size_t i = 0; i < tiles.size(); ++i) dealPlaces_[i] = places_[static_cast<size_t>(tiles[i])];
  DealResult deal = dealer.DealMj(dealPlaces_, suits, redealTimes_, random);
  redealTimes_ = deal.redealTimes;
  redeals_ += deal.redeals;
  restarted_ = restarted_ || deal.restarted;
  for (size_t i = 0; i < tiles.size() && i < deal.suits.size(); ++i) {
    if (deal.suits[i] >= 0) faces_[static_cast<size_t>(tiles[i])] = Dealer::FaceOf(deal.suits[i], faceCount);
  }
  dealt_.clear();
  for (auto [a, b] : deal.pairs)
    dealt_.emplace_back(tiles[static_cast<size_t>(a)], tiles[static_cast<size_t>(b)]);
  // Dropped from the highest number down, so the numbers still to drop stay valid.
  std::vector<int> dropped;
  for (int i : deal.dropped) dropped.push_back(tiles[static_cast<size_t>(i)]);
  std::sort(dropped.rbegin(), dropped.rend());
  for (int t : dropped) Drop(t);
  if (dropped.empty() && tiles == board_) {
    // The deal judged the whole board in board order before its first pass: the same answers.
    const std::vector<TileJudgement>& whole = dealer.WholeJudgement();
    // Copied whole, then renamed in place: a copy patched on the stack would be read back before its
    // parts were stored.
    for (size_t i = 0; i < tiles.size(); ++i) {
      TileJudgement& j = judged_[static_cast<size_t>(tiles[i])];
      j = whole[i];
      for (int k = 0; k < j.blockerCount; ++k) {
        int& b = j.blockers[static_cast<size_t>(k)];
        b = tiles[static_cast<size_t>(b)];
      }
    }
    Count();
  } else {
    Judge();
  }
  return deal;
}

void BoardState::Drop(int tile) {
  auto renumber = [tile](int& t) {
    if (t > tile) --t;
  };
  std::erase(board_, tile);
  std::erase(hint_, tile);
  onBoard_.erase(onBoard_.begin() + static_cast<std::ptrdiff_t>(tile));
  if (selected_ == tile) selected_ = -1;
  std::erase_if(taken_, [tile](const Pair& p) { return p.first == tile || p.second == tile; });
  std::erase_if(dealt_, [tile](const Pair& p) { return p.first == tile || p.second == tile; });
  const auto at = static_cast<std::ptrdiff_t>(tile);
  anchors_.erase(anchors_.begin() + at);
  places_.erase(places_.begin() + at);
  faces_.erase(faces_.begin() + at);
  judged_.erase(judged_.begin() + at);
  for (int& t : board_) renumber(t);
  for (int& t : hint_) renumber(t);
  if (selected_ >= 0) renumber(selected_);
  for (auto& [a, b] : taken_) renumber(a), renumber(b);
  for (auto& [a, b] : dealt_) renumber(a), renumber(b);
  for (TileJudgement& j : judged_) {
    for (int k = 0; k < j.blockerCount; ++k) renumber(j.blockers[static_cast<size_t>(k)]);
  }
}

std::vector<int> BoardState::BeginShuffle() {
  shuffleUsed_ = true;
  hint_.clear();
  std::vector<int> faces;
  faces.reserve(board_.size());
  for (int t : board_) faces.push_back(Face(t));
  return Dealer::ShuffleSuits(faces);
}

DealResult BoardState::Shuffle(int faceCount, Dealer& dealer, engine::Random& random) {
  const std::vector<int> suits = BeginShuffle();
  const std::vector<int> tiles = board_;
  return Deal(tiles, suits, faceCount, dealer, random);
}

BoardState::Tap BoardState::TapTile(int tile) {
  if (tile < 0 || tile >= TileCount() || !IsOnBoard(tile) || !IsFree(tile)) return Tap::Ignored;
  if (!IsHinted(tile)) hint_.clear();
  if (selected_ < 0) {
    selected_ = tile;
    return Tap::Selected;
  }
  if (selected_ == tile) return Tap::Kept;
  const int first = selected_;
  if (Face(first) == Face(tile) && Take(first, tile)) return Tap::Taken;
  selected_ = tile;
  return Tap::Replaced;
}

bool BoardState::Take(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= TileCount() || b >= TileCount()) return false;
  if (!IsOnBoard(a) || !IsOnBoard(b) || !IsFree(a) || !IsFree(b) || Face(a) != Face(b)) return false;
  std::erase(board_, a);
  std::erase(board_, b);
  onBoard_[static_cast<size_t>(a)] = onBoard_[static_cast<size_t>(b)] = 0;
  std::erase(hint_, a);
  std::erase(hint_, b);
  if (selected_ == a || selected_ == b) selected_ = -1;
  taken_.emplace_back(a, b);
  Judge();
  return true;
}

std::vector<int> BoardState::Undo() {
  if (selected_ >= 0) {
    const int dropped = selected_;
    selected_ = -1;
    return {dropped};
  }
  if (taken_.empty()) return {};
  const auto [a, b] = taken_.back();
  taken_.pop_back();
  board_.push_back(a);
  board_.push_back(b);
  onBoard_[static_cast<size_t>(a)] = onBoard_[static_cast<size_t>(b)] = 1;
  Judge();
  return {a, b};
}

std::vector<int> BoardState::PairAmong(const std::vector<int>& faces, engine::Random& random) {
  const int count = static_cast<int>(faces.size());
  const int a = count < 2 ? 0 : random.Range(0, count - 1);
  for (int step = 0; step < count; ++step) {
    const int j = (a + step) % count;
    for (int i = 0; i < count; ++i) {
      if (i != j && faces[static_cast<size_t>(i)] == faces[static_cast<size_t>(j)]) return {j, i};
    }
  }
  return {};
}

bool BoardState::Hint(engine::Random& random) {
  std::vector<int> candidates, faces;
  for (int t : board_) {
    if (IsFree(t) && !IsHinted(t)) {
      candidates.push_back(t);
      faces.push_back(Face(t));
    }
  }
  const std::vector<int> pair = PairAmong(faces, random);
  if (pair.size() != 2) return false;
  for (int i : pair) hint_.push_back(candidates[static_cast<size_t>(i)]);
  return true;
}

bool BoardState::IsHinted(int tile) const {
  return std::find(hint_.begin(), hint_.end(), tile) != hint_.end();
}

void BoardState::Judge() {
  if (!board_.empty()) freedom_.Evaluate(places_, board_, judged_);
  Count();
}

void BoardState::Count() {
  freePairs_ = 0;
  freeByFace_.clear();
  for (int t : board_) {
    const int face = Face(t);
    if (!IsFree(t) || face < 0) continue;
    if (static_cast<size_t>(face) >= freeByFace_.size()) freeByFace_.resize(static_cast<size_t>(face) + 1, 0);
    freePairs_ += freeByFace_[static_cast<size_t>(face)]++;
  }
}

BoardSave BoardState::Record(int kind, const std::string& mode, int level) const {
  BoardSave save;
  save.kind = kind;
  save.mode = mode;
  save.level = level;
  save.tiles.reserve(anchors_.size() * BoardSave::kTileFields);
  for (size_t i = 0; i < anchors_.size(); ++i) {
    const TileAnchor& a = anchors_[i];
    save.tiles.insert(save.tiles.end(), {a.layer, a.row, a.column, faces_[i]});
  }
  for (auto [a, b] : taken_) save.removed.insert(save.removed.end(), {a, b});
  for (auto [a, b] : dealt_) save.dealt.insert(save.dealt.end(), {a, b});
  save.shuffled = shuffleUsed_;
  save.redealTimes = redealTimes_;
  return save;
}

std::optional<BoardState> BoardState::FromRecord(const BoardSave& record, const LevelRows& layout,
                                                 int faceCount, std::string* error) {
  if (std::string problem = record.Problem(layout, faceCount); !problem.empty()) {
    if (error) *error = problem;
    return std::nullopt;
  }
  BoardState s;
  for (int i = 0; i < record.TileCount(); ++i) {
    s.anchors_.push_back({record.Layer(i), record.Row(i), record.Column(i)});
    s.places_.push_back(TilePlace::Of(s.anchors_.back()));
    s.faces_.push_back(record.Face(i));
    s.board_.push_back(i);
  }
  s.judged_.assign(s.anchors_.size(), TileJudgement{});
  s.onBoard_.assign(s.anchors_.size(), 1);
  for (size_t i = 0; i + 1 < record.removed.size(); i += 2) {
    const int a = record.removed[i], b = record.removed[i + 1];
    std::erase(s.board_, a);
    std::erase(s.board_, b);
    s.onBoard_[static_cast<size_t>(a)] = s.onBoard_[static_cast<size_t>(b)] = 0;
    s.taken_.emplace_back(a, b);
  }
  for (size_t i = 0; i + 1 < record.dealt.size(); i += 2)
    s.dealt_.emplace_back(record.dealt[i], record.dealt[i + 1]);
  s.redealTimes_ = record.redealTimes;
  s.shuffleUsed_ = record.shuffled;
  s.Judge();
  return s;
}

}  // namespace game

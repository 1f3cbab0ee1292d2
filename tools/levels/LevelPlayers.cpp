#include "tools/levels/LevelPlayers.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "engine/platform/Random.h"

namespace tools::levels {
namespace {

// The freedom rule's top offsets: a tile of a higher layer whose anchor lies within one row and one
// column covers the tile (raw coordinates, as the board applies them).
constexpr std::array<int, 9> kTopOffsets = {1, -35, 37, -1, -37, 35, 0, -36, 36};

bool DirectlyCovers(const game::TilePlace& upper, const game::TilePlace& lower) {
  if (upper.layer <= lower.layer) return false;
  const int d = upper.coordinate - lower.coordinate;
  return std::find(kTopOffsets.begin(), kTopOffsets.end(), d) != kTopOffsets.end();
}

}  // namespace

PlayReport LevelPlayers::Measure(const game::LevelLayout& layout, int deals, int playersPerDeal,
                                 std::uint64_t dealSeed, std::uint64_t playSeed) {
  PlayReport report;
  if (layout.Empty() || deals <= 0 || playersPerDeal <= 0) return report;
  // The tiles the board makes of the layout's rows, in the order it makes them.
  const game::LevelLayout board = game::LevelLayout::FromRows(layout.ToRows());
  std::vector<game::TilePlace> places;
  for (const game::TileAnchor& a : board.Anchors()) places.push_back(game::TilePlace::Of(a));
  LevelRandom random(playSeed);
  for (int k = 0; k < deals; ++k) {
    engine::Random dealRandom(dealSeed + static_cast<std::uint64_t>(k));
    const game::DealResult deal = dealer_.DealMj(places, {}, game::Dealer::kRedealBudget, dealRandom);
    std::vector<int> faces(places.size(), -1);
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (deal.suits[i] >= 0) faces[i] = game::Dealer::FaceOf(deal.suits[i], kThemeFaces);
    }
    for (int p = 0; p < playersPerDeal; ++p) {
      ++report.games;
      const LevelRandom before = random;
      if (Play(places, faces, PlayerKind::Random, random)) {
        ++report.randomCleared;
      } else {
        ++report.randomStuck;
        // The same game again up to where it got stuck, then the one shuffle a board allows.
        LevelRandom again = before;
        bool shuffled = false;
        if (Play(places, faces, PlayerKind::Random, again, true, &shuffled) && shuffled) ++report.rescued;
        random = again;
      }
      if (Play(places, faces, PlayerKind::Careful, random)) ++report.carefulCleared;
    }
  }
  return report;
}

bool LevelPlayers::Covers(int upper, int lower) const {
  const std::vector<game::TilePlace>& places = *places_;
  // Upwards from the lower tile through the tiles on the board that lie on it.
  std::vector<int> stack = {lower};
  std::vector<char> seen(places.size(), 0);
  while (!stack.empty()) {
    const int t = stack.back();
    stack.pop_back();
    for (int u : list_) {
      if (seen[static_cast<std::size_t>(u)] ||
          !DirectlyCovers(places[static_cast<std::size_t>(u)], places[static_cast<std::size_t>(t)]))
        continue;
      if (u == upper) return true;
      seen[static_cast<std::size_t>(u)] = 1;
      stack.push_back(u);
    }
  }
  return false;
}

void LevelPlayers::Judge() {
  if (!list_.empty()) freedom_.Evaluate(*places_, list_, judged_);
}

bool LevelPlayers::Play(const std::vector<game::TilePlace>& places, const std::vector<int>& faces,
                        PlayerKind kind, LevelRandom& random, bool shuffle, bool* shuffled) {
  places_ = &places;
  faces_ = faces;
  list_.clear();
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (faces[i] >= 0) list_.push_back(static_cast<int>(i));
  }
  judged_.assign(places.size(), game::TileJudgement{});
  if (shuffled) *shuffled = false;
  bool canShuffle = shuffle;
  std::vector<std::pair<int, int>> moves, safe;
  std::vector<int> free;
  while (!list_.empty()) {
    Judge();
    free.clear();
    for (int t : list_) {
      if (judged_[static_cast<std::size_t>(t)].free) free.push_back(t);
    }
    moves.clear();
    for (std::size_t i = 0; i < free.size(); ++i) {
      for (std::size_t j = i + 1; j < free.size(); ++j) {
        if (faces_[static_cast<std::size_t>(free[i])] == faces_[static_cast<std::size_t>(free[j])])
          moves.emplace_back(free[i], free[j]);
      }
    }
    if (moves.empty()) {
      if (!canShuffle) return false;
      // The game's shuffle: the faces left, one entry per pair in board order, dealt anew on the tiles.
      canShuffle = false;
      if (shuffled) *shuffled = true;
      std::vector<int> left;
      std::vector<game::TilePlace> sub;
      for (int t : list_) {
        left.push_back(faces_[static_cast<std::size_t>(t)]);
        sub.push_back(places[static_cast<std::size_t>(t)]);
      }
      engine::Random dealRandom(random.Next());
      const game::DealResult deal =
          dealer_.DealMj(sub, game::Dealer::ShuffleSuits(left), game::Dealer::kRedealBudget, dealRandom);
      if (deal.restarted) return false;
      for (std::size_t i = 0; i < list_.size(); ++i) {
        faces_[static_cast<std::size_t>(list_[i])] = game::Dealer::FaceOf(deal.suits[i], kThemeFaces);
      }
      continue;
    }
    const std::vector<std::pair<int, int>>* pick = &moves;
    if (kind == PlayerKind::Careful) {
      safe.clear();
      for (const auto& [a, b] : moves) {
        const int face = faces_[static_cast<std::size_t>(a)];
        int rest[2], count = 0;
        for (int t : list_) {
          if (t != a && t != b && faces_[static_cast<std::size_t>(t)] == face) {
            if (count < 2) rest[count] = t;
            ++count;
          }
        }
        if (count == 2 && (Covers(rest[0], rest[1]) || Covers(rest[1], rest[0]))) continue;
        safe.emplace_back(a, b);
      }
      if (!safe.empty()) pick = &safe;
    }
    const auto [a, b] = (*pick)[static_cast<std::size_t>(random.Below(static_cast<int>(pick->size())))];
    std::erase_if(list_, [&](int t) { return t == a || t == b; });
  }
  return true;
}

}  // namespace tools::levels

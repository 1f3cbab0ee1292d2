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

// The offsets are 36 per row plus 1 per column: a tile one row down and one column right differs
// by 36 + 1 = 37. Any higher layer counts, not just the next one.
bool DirectlyCovers(const game::TilePlace& upper, const game::TilePlace& lower) {
  if (upper.layer <= lower.layer) return false;
  const int d = upper.coordinate - lower.coordinate;
  return std::find(kTopOffsets.begin(), kTopOffsets.end(), d) != kTopOffsets.end();
}

}  // namespace

// Deal k depends on dealSeed + k alone, while all games draw from one stream in turn; a change in
// playersPerDeal therefore keeps the deals but alters the later games.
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
    // A place the deal gives no suit keeps -1, and Play leaves it off the board.
    std::vector<int> faces(places.size(), -1);
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (deal.suits[i] >= 0) faces[i] = game::Dealer::FaceOf(deal.suits[i], kThemeFaces);
    }
    for (int p = 0; p < playersPerDeal; ++p) {
      ++report.games;
      // Copied before the game draws anything, so a lost game can be replayed move for move.
      const LevelRandom before = random;
      if (Play(places, faces, PlayerKind::Random, random)) {
        ++report.randomCleared;
      } else {
        ++report.randomStuck;
        // The same game again up to where it got stuck, then the one shuffle a board allows.
        LevelRandom again = before;
        bool shuffled = false;
        if (Play(places, faces, PlayerKind::Random, again, true, &shuffled) && shuffled) ++report.rescued;
        // The replay drew the same numbers up to the dead end and then went further. Carrying on
        // from its state keeps the careful game from reusing the numbers that drove the shuffle.
        random = again;
      }
      if (Play(places, faces, PlayerKind::Careful, random)) ++report.carefulCleared;
    }
  }
  return report;
}

// The tables compare every pair of places, so they are kept from game to game while the board is
// the same. The flag is needed because an empty prepared_ would otherwise pass for an empty board
// already prepared.
void LevelPlayers::PrepareBoard(const std::vector<game::TilePlace>& places) {
  if (preparedAny_ && places == prepared_) return;
  prepared_ = places;
  preparedAny_ = true;
  // One bit per place, rounded up: 64 places fit one word, 65 take two.
  words_ = (places.size() + 63) / 64;
  coverers_.assign(places.size(), {});
  for (std::size_t l = 0; l < places.size(); ++l) {
    for (std::size_t u = 0; u < places.size(); ++u) {
      if (DirectlyCovers(places[u], places[l])) coverers_[l].push_back(static_cast<int>(u));
    }
  }
  lookAhead_.Prepare(places);
}

void LevelPlayers::ComputeAbove() {
  const std::vector<game::TilePlace>& places = *places_;
  for (auto& bits : above_) std::fill(bits.begin(), bits.end(), 0);
  // Higher layers first, so the tiles on a tile are complete before it takes them over.
  std::vector<int> order = board_.OnBoard();
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return places[static_cast<std::size_t>(a)].layer > places[static_cast<std::size_t>(b)].layer;
  });
  for (int t : order) {
    std::vector<std::uint64_t>& mine = above_[static_cast<std::size_t>(t)];
    for (int u : coverers_[static_cast<std::size_t>(t)]) {
      if (!board_.IsOnBoard(u)) continue;
      const std::vector<std::uint64_t>& theirs = above_[static_cast<std::size_t>(u)];
      for (std::size_t w = 0; w < words_; ++w) mine[w] |= theirs[w];
      mine[static_cast<std::size_t>(u) / 64] |= std::uint64_t{1} << (u % 64);
    }
  }
}

bool LevelPlayers::MakesRing(int a, int b) {
  const std::vector<int>& faces = board_.Faces();
  const int face = faces[static_cast<std::size_t>(a)];
  // Faces with two tiles left once a and b are gone, with the tiles above them.
  std::vector<int> pairFaces;
  std::vector<std::vector<std::uint64_t>> tilesOf, aboveOf;
  std::vector<int> count(kThemeFaces, 0);
  for (int t : board_.OnBoard()) {
    if (t != a && t != b) ++count[static_cast<std::size_t>(faces[static_cast<std::size_t>(t)])];
  }
  if (count[static_cast<std::size_t>(face)] != 2) return false;
  std::vector<int> slot(kThemeFaces, -1);
  for (int t : board_.OnBoard()) {
    if (t == a || t == b) continue;
    const int f = faces[static_cast<std::size_t>(t)];
    if (count[static_cast<std::size_t>(f)] != 2) continue;
    if (slot[static_cast<std::size_t>(f)] < 0) {
      slot[static_cast<std::size_t>(f)] = static_cast<int>(pairFaces.size());
      pairFaces.push_back(f);
      tilesOf.emplace_back(words_, 0);
      aboveOf.emplace_back(words_, 0);
    }
    const std::size_t s = static_cast<std::size_t>(slot[static_cast<std::size_t>(f)]);
    tilesOf[s][static_cast<std::size_t>(t) / 64] |= std::uint64_t{1} << (t % 64);
    for (std::size_t w = 0; w < words_; ++w) aboveOf[s][w] |= above_[static_cast<std::size_t>(t)][w];
  }
  auto waitsOn = [&](std::size_t f, std::size_t g) {
    for (std::size_t w = 0; w < words_; ++w)
      if (aboveOf[f][w] & tilesOf[g][w]) return true;
    return false;
  };
  // A walk along the waits from the face just paired down, looking for the way back to it.
  const std::size_t start = static_cast<std::size_t>(slot[static_cast<std::size_t>(face)]);
  std::vector<char> seen(pairFaces.size(), 0);
  std::vector<std::size_t> stack = {start};
  while (!stack.empty()) {
    const std::size_t f = stack.back();
    stack.pop_back();
    for (std::size_t g = 0; g < pairFaces.size(); ++g) {
      if (!waitsOn(f, g)) continue;
      if (g == start) return true;
      if (!seen[g]) {
        seen[g] = 1;
        stack.push_back(g);
      }
    }
  }
  return false;
}

bool LevelPlayers::Play(const std::vector<game::TilePlace>& places, const std::vector<int>& faces,
                        PlayerKind kind, LevelRandom& random, bool shuffle, bool* shuffled) {
  places_ = &places;
  // The board as the game holds it: the tiles on it in place order, judged after every move.
  board_.Lay(places, faces);
  if (kind == PlayerKind::Careful) {
    PrepareBoard(places);
    above_.assign(places.size(), std::vector<std::uint64_t>(words_, 0));
  }
  plan_.clear();
  planNext_ = 0;
  int thinking = kLookAheadPerGame;
  if (shuffled) *shuffled = false;
  bool canShuffle = shuffle;
  std::vector<std::pair<int, int>> moves, safe;
  std::vector<int> free;
  while (!board_.Cleared()) {
    free.clear();
    for (int t : board_.OnBoard()) {
      if (board_.IsFree(t)) free.push_back(t);
    }
    moves.clear();
    for (std::size_t i = 0; i < free.size(); ++i) {
      for (std::size_t j = i + 1; j < free.size(); ++j) {
        if (board_.Face(free[i]) == board_.Face(free[j])) moves.emplace_back(free[i], free[j]);
      }
    }
    if (moves.empty()) {
      if (!canShuffle) return false;
      // The game's shuffle: the faces left, one entry per pair in board order, dealt anew on the tiles.
      canShuffle = false;
      if (shuffled) *shuffled = true;
      engine::Random dealRandom(random.Next());
      if (board_.Shuffle(kThemeFaces, dealer_, dealRandom).restarted) return false;
      continue;
    }
    const std::vector<std::pair<int, int>>* pick = &moves;
    if (kind == PlayerKind::Careful && lookAhead_.ready()) {
      if (planNext_ >= plan_.size() && thinking > 0) {
        LookAhead::Bits present{};
        for (int t : board_.OnBoard()) LookAhead::Set(present, t);
        const int budget = std::min(thinking, kLookAheadPositions);
        LevelRandom think(random.Next());
        LookAhead::Line line;
        if (lookAhead_.FindClear(present, board_.Faces(), budget, think, line)) {
          plan_ = std::move(line);
          planNext_ = 0;
        }
        thinking -= budget;
      }
      if (planNext_ < plan_.size()) {
        const auto [a, b] = plan_[planNext_];
        ++planNext_;
        // The line is a clearing one: each of its pairs is free and of one face when its turn comes.
        if (!board_.Take(a, b)) return false;
        continue;
      }
    }
    if (kind == PlayerKind::Careful) {
      ComputeAbove();
      safe.clear();
      for (const auto& [a, b] : moves) {
        if (!MakesRing(a, b)) safe.emplace_back(a, b);
      }
      if (!safe.empty()) pick = &safe;
    }
    const auto& chosen = (*pick)[static_cast<std::size_t>(random.Below(static_cast<int>(pick->size())))];
    board_.Take(chosen.first, chosen.second);
  }
  return true;
}

}  // namespace tools::levels

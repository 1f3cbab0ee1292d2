/*
 * Plays seeded games on dealt boards and counts how many of them empty the board. Measure makes
 * the deals and calls Play for each game; Play repeats a turn of judging, listing the pairs and
 * removing one. The careful player first follows a searched line and otherwise filters its pairs
 * through ComputeAbove and MakesRing. The helpers share the board state in the members, which Play
 * resets at its start, so they make sense only within a game, and ComputeAbove must run after the
 * latest removal before MakesRing is asked.
 */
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
  std::vector<int> order = list_;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return places[static_cast<std::size_t>(a)].layer > places[static_cast<std::size_t>(b)].layer;
  });
  for (int t : order) {
    std::vector<std::uint64_t>& mine = above_[static_cast<std::size_t>(t)];
    for (int u : coverers_[static_cast<std::size_t>(t)]) {
      if (!present_[static_cast<std::size_t>(u)]) continue;
      const std::vector<std::uint64_t>& theirs = above_[static_cast<std::size_t>(u)];
      for (std::size_t w = 0; w < words_; ++w) mine[w] |= theirs[w];
      // A tile's own set does not hold the tile itself, so u is added beside what lies above it.
      mine[static_cast<std::size_t>(u) / 64] |= std::uint64_t{1} << (u % 64);
    }
  }
}

// Treats each face with two tiles left as a node that points to the faces lying above its tiles,
// then searches for a path from the shared face back to itself. above_ still shows a and b, but
// tilesOf leaves them out, so they never count as a wait.
bool LevelPlayers::MakesRing(int a, int b) {
  const int face = faces_[static_cast<std::size_t>(a)];
  // Faces with two tiles left once a and b are gone, with the tiles above them.
  std::vector<int> pairFaces;
  std::vector<std::vector<std::uint64_t>> tilesOf, aboveOf;
  std::vector<int> count(kThemeFaces, 0);
  for (int t : list_) {
    if (t != a && t != b) ++count[static_cast<std::size_t>(faces_[static_cast<std::size_t>(t)])];
  }
  // Removing tiles adds no waits, so a new ring must run through a face that has just come down to
  // two. Going from four to two is checked; six to four or two to none is not.
  if (count[static_cast<std::size_t>(face)] != 2) return false;
  std::vector<int> slot(kThemeFaces, -1);
  for (int t : list_) {
    if (t == a || t == b) continue;
    const int f = faces_[static_cast<std::size_t>(t)];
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
      // Tested before seen, and start is never marked at the outset, so a face waiting on itself
      // is found as the smallest ring.
      if (g == start) return true;
      if (!seen[g]) {
        seen[g] = 1;
        stack.push_back(g);
      }
    }
  }
  return false;
}

// Entries of removed tiles may be stale; Play reads judged_ only for tiles still in list_.
void LevelPlayers::Judge() {
  if (!list_.empty()) freedom_.Evaluate(*places_, list_, judged_);
}

// Needs one face per place, each -1 or below kThemeFaces, since faces index the counting tables.
// Every turn removes two tiles, shuffles once or returns, so the loop ends; a board with no tiles
// counts as cleared.
bool LevelPlayers::Play(const std::vector<game::TilePlace>& places, const std::vector<int>& faces,
                        PlayerKind kind, LevelRandom& random, bool shuffle, bool* shuffled) {
  places_ = &places;
  faces_ = faces;
  list_.clear();
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (faces[i] >= 0) list_.push_back(static_cast<int>(i));
  }
  judged_.assign(places.size(), game::TileJudgement{});
  present_.assign(places.size(), 0);
  for (int t : list_) present_[static_cast<std::size_t>(t)] = 1;
  if (kind == PlayerKind::Careful) {
    PrepareBoard(places);
    above_.assign(places.size(), std::vector<std::uint64_t>(words_, 0));
  }
  plan_.clear();
  planNext_ = 0;
  // With 4000 positions per game and 400 per search, a game gets at most ten searches.
  int thinking = kLookAheadPerGame;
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
    // Pairs are listed, not faces: three free tiles of one face give three moves, so that face is
    // three times as likely to be drawn as one with two free tiles.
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
      // A deal the dealer reports as restarted counts as a loss.
      if (deal.restarted) return false;
      for (std::size_t i = 0; i < list_.size(); ++i) {
        // sub was filled in list_ order, so suit i belongs to tile list_[i].
        faces_[static_cast<std::size_t>(list_[i])] = game::Dealer::FaceOf(deal.suits[i], kThemeFaces);
      }
      continue;
    }
    const std::vector<std::pair<int, int>>* pick = &moves;
    if (kind == PlayerKind::Careful && lookAhead_.ready()) {
      // Searches only when no line is being followed. After a failed search the next turn tries
      // again on a smaller board while positions remain.
      if (planNext_ >= plan_.size() && thinking > 0) {
        LookAhead::Bits present{};
        for (int t : list_) LookAhead::Set(present, t);
        const int budget = std::min(thinking, kLookAheadPositions);
        LevelRandom think(random.Next());
        LookAhead::Line line;
        if (lookAhead_.FindClear(present, faces_, budget, think, line)) {
          plan_ = std::move(line);
          planNext_ = 0;
        }
        // The whole budget is charged even if the search stopped early.
        thinking -= budget;
      }
      if (planNext_ < plan_.size()) {
        const int a = plan_[planNext_].first, b = plan_[planNext_].second;
        ++planNext_;
        std::erase_if(list_, [&](int t) { return t == a || t == b; });
        // present_ must follow list_, because ComputeAbove skips tiles by it.
        present_[static_cast<std::size_t>(a)] = present_[static_cast<std::size_t>(b)] = 0;
        continue;
      }
    }
    if (kind == PlayerKind::Careful) {
      ComputeAbove();
      safe.clear();
      for (const auto& [a, b] : moves) {
        if (!MakesRing(a, b)) safe.emplace_back(a, b);
      }
      // If every move makes a ring, the draw falls back to all of them.
      if (!safe.empty()) pick = &safe;
    }
    const auto& chosen = (*pick)[static_cast<std::size_t>(random.Below(static_cast<int>(pick->size())))];
    const int a = chosen.first, b = chosen.second;
    std::erase_if(list_, [&](int t) { return t == a || t == b; });
    present_[static_cast<std::size_t>(a)] = present_[static_cast<std::size_t>(b)] = 0;
  }
  return true;
}

}  // namespace tools::levels

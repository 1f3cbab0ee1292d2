#include "tools/levels/LookAhead.h"

#include <algorithm>

#include "game/rules/BoardGeometry.h"

namespace tools::levels {
namespace {

// Mixes the words in order, so the same bits in another word give a different input to each later
// step. Only this value is kept in dead_, not the position.
std::uint64_t HashOf(const LookAhead::Bits& bits) {
  std::uint64_t h = 0x243F6A8885A308D3ull;
  for (std::uint64_t w : bits) {
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  }
  return h;
}

bool Meets(const LookAhead::Bits& a, const LookAhead::Bits& b) {
  for (std::size_t w = 0; w < a.size(); ++w)
    if (a[w] & b[w]) return true;
  return false;
}

bool AnySet(const LookAhead::Bits& a) {
  for (std::uint64_t w : a)
    if (w) return true;
  return false;
}

}  // namespace

// Compares each ordered pair of tiles, so both tiles of a side-by-side pair get their own mask.
// ready_ stays false until the masks are complete, which makes FindClear refuse a board that was
// too large.
bool LookAhead::Prepare(const std::vector<game::TilePlace>& places) {
  ready_ = false;
  count_ = static_cast<int>(places.size());
  if (count_ > kMaxTiles) return false;
  const std::size_t n = places.size();
  left_.assign(n, Bits{});
  right_.assign(n, Bits{});
  top_.assign(n, Bits{});
  under_.assign(n, Bits{});
  using game::BoardGeometry;
  for (std::size_t t = 0; t < n; ++t) {
    for (std::size_t u = 0; u < n; ++u) {
      if (u == t) continue;
      const int d = places[u].coordinate - places[t].coordinate;
      if (places[u].layer == places[t].layer) {
        for (const auto& o : BoardGeometry::kLeftOffsets)
          if (d == o.coordinate) Set(left_[t], static_cast<int>(u));
        for (const auto& o : BoardGeometry::kRightOffsets)
          if (d == o.coordinate) Set(right_[t], static_cast<int>(u));
      } else if (places[u].layer > places[t].layer) {
        for (const auto& o : BoardGeometry::kTopOffsets) {
          if (d == o.coordinate) {
            Set(top_[t], static_cast<int>(u));
            Set(under_[u], static_cast<int>(t));
          }
        }
      }
    }
  }
  ready_ = true;
  return true;
}

bool LookAhead::IsFree(const Bits& present, int t) const {
  const std::size_t i = static_cast<std::size_t>(t);
  // One present tile on top is enough to block; at the sides it takes a neighbour on both, so a
  // tile open on the left or the right is free.
  if (Meets(top_[i], present)) return false;
  return !(Meets(left_[i], present) && Meets(right_[i], present));
}

// Walks upwards from `lower` in waves: each wave holds the present tiles that lie directly on the
// wave before. It ends when `upper` turns up or no tiles are left to follow.
bool LookAhead::Above(const Bits& present, int upper, int lower) const {
  Bits reach{}, frontier{};
  for (std::size_t w = 0; w < reach.size(); ++w)
    frontier[w] = top_[static_cast<std::size_t>(lower)][w] & present[w];
  while (AnySet(frontier)) {
    if (Has(frontier, upper)) return true;
    for (std::size_t w = 0; w < reach.size(); ++w) reach[w] |= frontier[w];
    Bits next{};
    for (std::size_t w = 0; w < frontier.size(); ++w) {
      // bits &= bits - 1 drops the lowest set bit, so the loop runs once per tile. Bit 3 of word 1
      // is tile 67.
      for (std::uint64_t bits = frontier[w]; bits; bits &= bits - 1) {
        const std::size_t u = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        // Tiles already reached are masked out, so one that rests on several others is not
        // expanded again in a later wave.
        for (std::size_t v = 0; v < next.size(); ++v) next[v] |= top_[u][v] & present[v] & ~reach[v];
      }
    }
    frontier = next;
  }
  return false;
}

bool LookAhead::BuriesTwin(const Bits& present, const std::vector<int>& faces, int a, int b) const {
  const int face = faces[static_cast<std::size_t>(a)];
  Bits after = present;
  Clear(after, a);
  Clear(after, b);
  int twins[2] = {-1, -1};
  int left = 0;
  for (int t = 0; t < count_; ++t) {
    if (!Has(after, t) || faces[static_cast<std::size_t>(t)] != face) continue;
    if (left < 2) twins[left] = t;
    ++left;
  }
  // With three or more tiles left the face may still pair up another way, and with none there is
  // nothing to bury, so only exactly two are tested.
  if (left != 2) return false;
  return Above(after, twins[0], twins[1]) || Above(after, twins[1], twins[0]);
}

bool LookAhead::FindClear(const Bits& present, const std::vector<int>& faces, int budget, LevelRandom& random,
                          Line& line) {
  line.clear();
  if (!ready_) return false;
  // These point at the caller's objects and serve this one search; each call sets them anew.
  faces_ = &faces;
  random_ = &random;
  budget_ = budget;
  line_ = &line;
  // The keys cover the tiles present but not their faces, so entries from an earlier deal would be
  // wrong here.
  dead_.clear();
  const bool found = Search(present, 0);
  if (!found) line.clear();
  return found;
}

// `present` is a copy, so removals need no undoing; only the shared line has to be cut back. An
// empty board is the one success, and every false return restores the line to its length on entry.
bool LookAhead::Search(Bits present, int depth) {
  const std::vector<int>& faces = *faces_;
  const std::size_t mark = line_->size();
  std::array<int, kMaxTiles> free{};
  int freeCount = 0;
  // Matches that cannot hurt first: a face whose tiles left are all free can go at once, whatever else
  // is played, so it is never a choice.
  for (;;) {
    // Matches taken in the last pass may have freed more tiles, so the list is built afresh until
    // a pass takes nothing.
    freeCount = 0;
    bool any = false;
    for (std::size_t w = 0; w < present.size(); ++w) {
      for (std::uint64_t bits = present[w]; bits; bits &= bits - 1) {
        any = true;
        const int t = static_cast<int>(w * 64) + __builtin_ctzll(bits);
        if (IsFree(present, t)) free[static_cast<std::size_t>(freeCount++)] = t;
      }
    }
    if (!any) return true;
    // Group the free tiles by face (a stable order keeps the search reproducible).
    std::stable_sort(free.begin(), free.begin() + freeCount, [&](int a, int b) {
      return faces[static_cast<std::size_t>(a)] < faces[static_cast<std::size_t>(b)];
    });
    bool took = false;
    for (int i = 0; i < freeCount;) {
      const int face = faces[static_cast<std::size_t>(free[static_cast<std::size_t>(i)])];
      int j = i;
      while (j < freeCount && faces[static_cast<std::size_t>(free[static_cast<std::size_t>(j)])] == face) ++j;
      int onBoard = 0;
      for (int t = 0; t < count_; ++t)
        if (Has(present, t) && faces[static_cast<std::size_t>(t)] == face) ++onBoard;
      if (j - i == onBoard && onBoard >= 2) {
        // Four free tiles give two pairs. With three, one pair goes and the odd tile stays on the
        // board.
        for (int k = i; k + 1 < j; k += 2) {
          const int a = free[static_cast<std::size_t>(k)], b = free[static_cast<std::size_t>(k + 1)];
          line_->emplace_back(a, b);
          Clear(present, a);
          Clear(present, b);
        }
        took = true;
      }
      i = j;
    }
    if (!took) break;
  }
  // The real choices: two or three free tiles of a face that has more tiles blocked.
  std::vector<std::pair<int, int>> moves;
  for (int i = 0; i < freeCount; ++i) {
    for (int j = i + 1; j < freeCount; ++j) {
      const int a = free[static_cast<std::size_t>(i)], b = free[static_cast<std::size_t>(j)];
      // The free tiles are sorted by face, so the first different face ends the group of a.
      if (faces[static_cast<std::size_t>(a)] != faces[static_cast<std::size_t>(b)]) break;
      if (!BuriesTwin(present, faces, a, b)) moves.emplace_back(a, b);
    }
  }
  const std::uint64_t key = HashOf(present);
  // The key is taken after the forced matches, so positions that differ only by those share one
  // entry.
  if (moves.empty() || budget_ <= 0 || dead_.count(key)) {
    line_->resize(mark);
    return false;
  }
  // One budget serves the whole recursion, and only positions with choices spend it. With a budget
  // of 1 the first position uses it up; its first follow-up can then succeed by forced matches
  // alone, and its failure ends the loop.
  --budget_;
  random_->Shuffle(moves);
  const std::size_t afterSure = line_->size();
  for (const auto& [a, b] : moves) {
    Bits next = present;
    Clear(next, a);
    Clear(next, b);
    line_->emplace_back(a, b);
    if (Search(next, depth + 1)) return true;
    // Drops the failed choice and all that followed it, but keeps this position's forced matches,
    // which hold for the next choice too.
    line_->resize(afterSure);
    if (budget_ <= 0) break;
  }
  // When the budget ran out, some branches may not have been tried, so the position is recorded as
  // dead only while budget remains.
  if (budget_ > 0) dead_.insert(key);
  line_->resize(mark);
  return false;
}

}  // namespace tools::levels

#include "game/rules/Dealer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace game {
namespace {

// The first tile's own place and its side neighbours' (coordinate offsets -38, -34, -2, 0, 2, 34, 38):
// no partner there while another is left. The places are worked out once per first tile (one beyond the
// int range stands in as the first tile's own, which is in the set already) and compared without
// branches, so the count vectorizes.
class Near {
 public:
  explicit Near(int first) {
    constexpr std::array<int, 7> kOffsets = {0, -2, -38, 34, 2, -34, 38};
    for (size_t i = 0; i < kOffsets.size(); ++i) {
      const int64_t k = int64_t{first} + kOffsets[i];
      at_[i] = k < INT32_MIN || k > INT32_MAX ? first : static_cast<int>(k);
    }
  }
  bool operator()(int coordinate) const {
    int hit = 0;
    for (int k : at_) hit |= coordinate == k ? 1 : 0;
    return hit != 0;
  }

 private:
  std::array<int, 7> at_{};
};

}  // namespace

DealResult Dealer::DealMj(const std::vector<TilePlace>& tiles, const std::vector<int>& suits, int redealTimes,
                          engine::Random& random) {
  DealResult out;
  out.suits.assign(tiles.size(), -1);
  out.freedom.assign(tiles.size(), TileJudgement{});
  out.redealTimes = redealTimes;
  // Every attempt starts again from the same tiles and suits; faces a failed attempt gave are overwritten
  // by the next one.
  while (Attempt(tiles, suits, random, out)) {
    out.log.push_back("Dead Way!!!");
    --out.redealTimes;
    if (out.redealTimes <= 0) {
      out.restarted = true;
      out.log.push_back("ReStartGame!");
      break;
    }
    ++out.redeals;
  }
  // Each redeal reports itself once the attempts after it have ended, innermost first.
  for (int i = 0; i < out.redeals; ++i) out.log.push_back("ReDealMahjong!");
  return out;
}

bool Dealer::Attempt(const std::vector<TilePlace>& tiles, const std::vector<int>& suits,
                     engine::Random& random, DealResult& out) {
  list_.resize(tiles.size());
  std::iota(list_.begin(), list_.end(), 0);
  // Every attempt, and every deal of the same places, starts from the same first judgement: it is kept.
  if (list_.empty() || tiles != wholePlaces_) {
    if (!list_.empty()) freedom_.Evaluate(tiles, list_, out.freedom);
    whole_ = out.freedom;
    wholePlaces_ = tiles;
  } else {
    freedom_.Reindex(tiles, list_);
    out.freedom = whole_;
  }
  const int looptimes = static_cast<int>(list_.size()) / 2;
  out.log.push_back("looptimes = " + std::to_string(looptimes));
  out.pairs.clear();
  out.pairs.reserve(tiles.size() / 2);
  if (gone_.size() < tiles.size()) gone_.resize(tiles.size(), 0);
  int k = 0;
  for (int pass = 0; pass < looptimes; ++pass) {
    // The free tiles in list order and their coordinates (written without branches: every id is stored,
    // only free ones kept).
    free_.resize(list_.size());
    size_t freeCount = 0;
    for (int id : list_) {
      free_[freeCount] = {id, tiles[static_cast<size_t>(id)].coordinate};
      freeCount += out.freedom[static_cast<size_t>(id)].free ? 1 : 0;
    }
    free_.resize(freeCount);
    const size_t blocked = list_.size() - freeCount;
    if (free_.empty()) {
      out.log.emplace_back("nomaskmjlist.Count == 0");
      break;
    }
    if (free_.size() == 1) {
      if (blocked > 0) {
        out.undealt = static_cast<int>(list_.size());
        return true;  // a dead end: one free tile with blocked tiles behind it
      }
      // An odd tile with nothing behind it: it leaves the board without a pair.
      out.dropped.push_back(free_.front().id);
      std::erase(list_, free_.front().id);
      continue;
    }
    const int n = static_cast<int>(free_.size());
    int p = 1;
    if (n >= 4) {
      const int d = n / 2;
      p = (d % 2 == 1) ? (d + 1) / 2 : d / 2;
    }
    removed_.clear();
    for (int i = 0; i < p; ++i) {
      int a = 0, b = 0;
      if (!TakeTwo(free_, random, a, b)) break;
      const int suit = suits.empty() ? k : suits[static_cast<size_t>(k) % suits.size()];
      out.suits[static_cast<size_t>(a)] = suit;
      out.suits[static_cast<size_t>(b)] = suit;
      removed_.push_back(a);
      removed_.push_back(b);
      out.pairs.emplace_back(a, b);
      ++k;
    }
    // The pass's pairs leave the list in one sweep (marked with this sweep's number).
    if (++sweep_ == 0) {  // the numbers wrapped: old marks could match again
      std::fill(gone_.begin(), gone_.end(), 0);
      sweep_ = 1;
    }
    const uint32_t sweep = sweep_;
    for (int t : removed_) gone_[static_cast<size_t>(t)] = sweep;
    size_t kept = 0;
    for (int t : list_) {
      list_[kept] = t;
      kept += gone_[static_cast<size_t>(t)] == sweep ? 0 : 1;
    }
    list_.resize(kept);
    // Freedom again on what is left; only the tiles this pass's pairs were blocking can have changed.
    if (blocked > 0 && !list_.empty()) {
      if (fullEvaluation)
        freedom_.Evaluate(tiles, list_, out.freedom);
      else
        freedom_.EvaluateAfterRemoval(tiles, list_, removed_, out.freedom);
    }
  }
  if (list_.size() == 1) {
    // The passes ran out with one tile left: an odd layout's spare tile, dropped like the one found alone.
    out.dropped.push_back(list_.front());
    list_.clear();
  }
  out.undealt = static_cast<int>(list_.size());
  out.log.push_back(
      (list_.empty() ? "mjlist.Count == 0 ---> mjlist.Count = " : "mjlist.Count != 0 ---> mjlist.Count = ") +
      std::to_string(list_.size()));
  return false;
}

std::vector<int> Dealer::GetTowItems(std::vector<int>& list, const std::vector<TilePlace>& tiles,
                                     engine::Random& random) {
  // Two tiles or fewer are taken as they stand: their places are not looked at.
  std::vector<Candidate> candidates(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    candidates[i].id = list[i];
    if (list.size() > 2) candidates[i].at = tiles[static_cast<size_t>(list[i])].coordinate;
  }
  int first = 0, second = 0;
  if (!TakeTwo(candidates, random, first, second)) return {};
  list.clear();
  for (const Candidate& c : candidates) list.push_back(c.id);
  return {first, second};
}

bool Dealer::TakeTwo(std::vector<Candidate>& list, engine::Random& random, int& first, int& second) {
  if (list.size() < 2) return false;
  if (list.size() == 2) {
    first = list[0].id;
    second = list[1].id;
    list.clear();
    return true;
  }
  const int size = static_cast<int>(list.size());
  const int firstIndex = random.Range(0, size);
  first = list[static_cast<size_t>(firstIndex)].id;
  const Near near(list[static_cast<size_t>(firstIndex)].at);
  // Prefer a partner away from the first tile's own and side-neighbour positions, when there is one:
  // two equal faces side by side make a pair the player sees at once.
  // The first tile stays in the list until both are chosen (its own place is near it, so it is never
  // counted away, and both leave in one move). The tiles away from it are counted in one pass without
  // branches, which also notes each one's answer as a byte where the list fits (a local array: nothing
  // else can be written through it); the k-th of them is then found from those bytes, eight at a time.
  constexpr int kNoted = 256;
  std::array<uint8_t, kNoted> away;
  const Candidate* c = list.data();
  const bool noted = size <= kNoted;
  int awayCount = 0;
  if (noted) {
    for (int i = 0; i < size; ++i) {
      const uint8_t a = near(c[i].at) ? 0 : 1;
      away[static_cast<size_t>(i)] = a;
      awayCount += a;
    }
  } else {
    for (int i = 0; i < size; ++i) awayCount += near(c[i].at) ? 0 : 1;
  }
  int secondIndex = 0;
  if (awayCount == 0) {
    // Drawn among the others: past the first tile's entry the positions move up by one.
    secondIndex = random.Range(0, size - 1);
    secondIndex += secondIndex >= firstIndex ? 1 : 0;
  } else {
    // The k-th tile away from the first one, k drawn uniformly.
    int k = random.Range(0, awayCount);
    if (noted) {
      for (; secondIndex + 8 <= size; secondIndex += 8) {
        uint64_t word = 0;
        std::memcpy(&word, &away[static_cast<size_t>(secondIndex)], sizeof word);
        // Eight bytes of 0 or 1 summed by one multiplication (the top byte gathers them all).
        const int n = static_cast<int>((word * 0x0101010101010101ull) >> 56);
        if (k < n) break;
        k -= n;
      }
      // k drops below 0 at the entry it names.
      for (;; ++secondIndex) {
        k -= away[static_cast<size_t>(secondIndex)];
        if (k < 0) break;
      }
    } else {
      for (;; ++secondIndex) {
        if (!near(c[secondIndex].at) && k-- == 0) break;
      }
    }
  }
  second = list[static_cast<size_t>(secondIndex)].id;
  // Both entries out, the rest in order.
  const auto lo = list.begin() + std::min(firstIndex, secondIndex);
  const auto hi = list.begin() + std::max(firstIndex, secondIndex);
  std::copy(hi + 1, list.end(), std::copy(lo + 1, hi, lo));
  list.resize(list.size() - 2);
  return true;
}

std::vector<int> Dealer::FindOnePair(const std::vector<int>& faces) {
  if (faces.empty()) return {};
  for (size_t i = 1; i < faces.size(); ++i) {
    if (faces[i] == faces[0]) return {0, static_cast<int>(i)};
  }
  return {0};
}

std::vector<int> Dealer::ShuffleSuits(const std::vector<int>& faces) {
  std::vector<int> rest = faces;
  std::vector<int> suitlist;
  const size_t pairs = faces.size() / 2;
  for (size_t i = 0; i < pairs && !rest.empty(); ++i) {
    const std::vector<int> found = FindOnePair(rest);
    suitlist.push_back(rest[static_cast<size_t>(found[0])]);
    // The later position first, so the earlier one still names its entry.
    for (auto it = found.rbegin(); it != found.rend(); ++it) rest.erase(rest.begin() + *it);
  }
  return suitlist;
}

}  // namespace game

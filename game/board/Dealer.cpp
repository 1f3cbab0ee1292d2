#include "game/board/Dealer.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace game {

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
  if (!list_.empty()) freedom_.Evaluate(tiles, list_, out.freedom);
  const int looptimes = static_cast<int>(list_.size()) / 2;
  out.log.push_back("looptimes = " + std::to_string(looptimes));
  out.pairs.clear();
  int k = 0;
  std::vector<int> blocked;
  for (int pass = 0; pass < looptimes; ++pass) {
    free_.clear();
    blocked.clear();
    for (int id : list_) (out.freedom[static_cast<size_t>(id)].free ? free_ : blocked).push_back(id);
    if (free_.empty()) {
      out.log.push_back("nomaskmjlist.Count == 0");
      break;
    }
    if (free_.size() == 1) {
      if (!blocked.empty()) {
        out.undealt = static_cast<int>(list_.size());
        return true;  // a dead end: one free tile with blocked tiles behind it
      }
      // An odd tile with nothing behind it: it leaves the board without a pair.
      out.dropped.push_back(free_.front());
      std::erase(list_, free_.front());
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
      std::vector<int> two = GetTowItems(free_, tiles, random);
      if (two.size() < 2) break;
      const int suit = suits.empty() ? k : suits[static_cast<size_t>(k) % suits.size()];
      out.suits[static_cast<size_t>(two[0])] = suit;
      out.suits[static_cast<size_t>(two[1])] = suit;
      removed_.push_back(two[0]);
      removed_.push_back(two[1]);
      out.pairs.emplace_back(two[0], two[1]);
      ++k;
    }
    // The pass's pairs leave the list in one sweep.
    std::erase_if(list_,
                  [&](int t) { return std::find(removed_.begin(), removed_.end(), t) != removed_.end(); });
    // Freedom again on what is left; only the tiles this pass's pairs were blocking can have changed.
    if (!blocked.empty() && !list_.empty()) {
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
  if (list.size() < 2) return {};
  if (list.size() == 2) {
    std::vector<int> both = list;
    list.clear();
    return both;
  }
  const int firstIndex = random.Range(0, static_cast<int>(list.size()));
  const int first = list[static_cast<size_t>(firstIndex)];
  list.erase(list.begin() + firstIndex);
  // Prefer a partner away from the first tile's own and side-neighbour positions, when there is one:
  // two equal faces side by side make a pair the player sees at once.
  const int c = tiles[static_cast<size_t>(first)].coordinate;
  const std::array<int, 7> near = {c, c - 2, c - 38, c + 34, c + 2, c - 34, c + 38};
  auto isAway = [&](int t) {
    return std::find(near.begin(), near.end(), tiles[static_cast<size_t>(t)].coordinate) == near.end();
  };
  const int away = static_cast<int>(std::count_if(list.begin(), list.end(), isAway));
  int secondIndex = 0;
  if (away == 0) {
    secondIndex = random.Range(0, static_cast<int>(list.size()));
  } else {
    // The k-th tile away from the first one, k drawn uniformly.
    int k = random.Range(0, away);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      if (isAway(list[static_cast<size_t>(i)]) && k-- == 0) {
        secondIndex = i;
        break;
      }
    }
  }
  const int second = list[static_cast<size_t>(secondIndex)];
  list.erase(list.begin() + secondIndex);
  return {first, second};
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

int Dealer::FaceOf(int suitid, int faceCount) {
  // The wrap divides by one less than the face count (the last face only shows for the index itself).
  if (suitid <= faceCount - 1 || faceCount < 2) return suitid;
  return suitid % (faceCount - 1);
}

}  // namespace game

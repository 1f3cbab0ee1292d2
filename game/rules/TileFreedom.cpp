#include "game/rules/TileFreedom.h"

#include <algorithm>

#include "game/rules/BoardGeometry.h"

namespace game {
namespace {

constexpr std::array<int, 3> Coordinates(const std::array<GridOffset, 3>& offsets) {
  return {offsets[0].coordinate, offsets[1].coordinate, offsets[2].coordinate};
}
constexpr std::array<int, 3> kLeft = Coordinates(BoardGeometry::kLeftOffsets);
constexpr std::array<int, 3> kRight = Coordinates(BoardGeometry::kRightOffsets);
constexpr std::array<int, 9> kTop = [] {
  std::array<int, 9> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = BoardGeometry::kTopOffsets[i].coordinate;
  return out;
}();
constexpr std::array<int, 6> kSides = {kLeft[0], kLeft[1], kLeft[2], kRight[0], kRight[1], kRight[2]};
constexpr int kReach = 38;  // the largest offset in absolute value

}  // namespace

TileFreedom::TileFreedom() {
  for (auto& layer : first_) layer.fill(-1);
  layers_.fill(0);
}

void TileFreedom::Index(const std::vector<TilePlace>& places, const std::vector<int>& list) {
  ClearIndex();
  indexed_ = list;
  indexedLeft_ = list.size();
  onePlaceEach_ = true;
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count; ++i) {
    const TilePlace& p = places[static_cast<size_t>(list[i])];
    if (p.layer < 0 || p.layer > 8 || !InRange(p.coordinate)) {
      onePlaceEach_ = false;
      continue;
    }
    const int slot = Slot(p.coordinate);
    int& first = first_[p.layer][slot];
    if (first < 0) {
      first = i;
      touched_.emplace_back(p.layer, slot);
      layers_[slot] |= static_cast<uint16_t>(1u << p.layer);
    } else {
      onePlaceEach_ = false;
    }
  }
}

void TileFreedom::ClearIndex() {
  for (auto [layer, slot] : touched_) {
    first_[layer][slot] = -1;
    layers_[slot] = 0;
  }
  touched_.clear();
  indexed_.clear();
  indexedLeft_ = 0;
  onePlaceEach_ = false;
}

bool TileFreedom::Unindex(const std::vector<TilePlace>& places, const std::vector<int>& list,
                          const std::vector<int>& removed) {
  if (!onePlaceEach_ || indexedLeft_ < removed.size() || indexedLeft_ - removed.size() != list.size())
    return false;
  for (int r : removed) {
    if (r < 0 || static_cast<size_t>(r) >= places.size()) return false;
    const TilePlace& p = places[static_cast<size_t>(r)];
    if (p.layer < 0 || p.layer > 8 || !InRange(p.coordinate)) return false;
    const int slot = Slot(p.coordinate);
    int& first = first_[p.layer][slot];
    if (first < 0 || indexed_[static_cast<size_t>(first)] != r) return false;
    first = -1;
    layers_[slot] &= static_cast<uint16_t>(~(1u << p.layer));
  }
  indexedLeft_ -= removed.size();
  return true;
}

void TileFreedom::RejudgeAround(const std::vector<TilePlace>& places, const std::vector<int>& removed,
                                std::vector<TileJudgement>& judged) {
  int r = -1;
  // A tile named by two removed ones is judged again at the first; its new blockers are still there.
  auto rejudge = [&](int position) {
    const int id = indexed_[static_cast<size_t>(position)];
    TileJudgement& j = judged[static_cast<size_t>(id)];
    // Unused entries hold 0, which may be a tile too: the count guards them (without branches).
    const int n = j.blockerCount;
    const int named = static_cast<int>(n > 0 && j.blockers[0] == r) |
                      static_cast<int>(n > 1 && j.blockers[1] == r) |
                      static_cast<int>(n > 2 && j.blockers[2] == r);
    if (named != 0) Judge(places[static_cast<size_t>(id)], indexed_, j);
  };
  for (int removedTile : removed) {
    r = removedTile;
    const TilePlace& p = places[static_cast<size_t>(r)];
    const int c = p.coordinate;
    // Unindex took only tiles whose place is in the tables; the offsets from it may still leave them.
    const bool fast = InRange(c - kReach) && InRange(c + kReach);
    // A side neighbour it blocked lies on its layer, a tile it covered on a lower one.
    const auto& row = first_[static_cast<size_t>(p.layer)];
    for (int off : kSides) {
      const int k = c - off;
      if (!fast && !InRange(k)) continue;
      const int f = row[static_cast<size_t>(Slot(k))];
      if (f >= 0) rejudge(f);
    }
    if (p.layer == 0) continue;
    const unsigned lower = (1u << p.layer) - 1u;
    for (int off : kTop) {
      const int k = c - off;
      if (!fast && !InRange(k)) continue;
      const size_t slot = static_cast<size_t>(Slot(k));
      unsigned below = layers_[slot] & lower;
      while (below) {
        const int f = first_[static_cast<size_t>(__builtin_ctz(below))][slot];
        below &= below - 1u;
        if (f >= 0) rejudge(f);
      }
    }
  }
}

void TileFreedom::Judge(const TilePlace& place, const std::vector<int>& list, TileJudgement& out) const {
  // A tile whose coordinate and every offset of it fit the tables takes the fast path; any other tile
  // (not produced by a layout) is judged with range checks.
  if (place.layer < 0 || place.layer > 8) {
    out.free = true;
    out.blockerCount = 0;
    out.blockers = {};
    return;
  }
  if (InRange(place.coordinate - kReach) && InRange(place.coordinate + kReach))
    JudgeIn<true>(place, list, out);
  else
    JudgeIn<false>(place, list, out);
}

template <bool kFast>
void TileFreedom::JudgeIn(const TilePlace& place, const std::vector<int>& list, TileJudgement& out) const {
  const int c = place.coordinate;
  const int layer = place.layer;
  auto first = [&](int l, int k) { return kFast ? first_[l][Slot(k)] : First(l, k); };
  auto layersAt = [&](int k) -> unsigned { return kFast ? layers_[Slot(k)] : Layers(k); };
  std::array<int, 3> blockers{};
  int count = 0;
  for (int off : kLeft) {
    const int f = first(layer, c + off);
    if (f >= 0) {
      blockers[static_cast<size_t>(count++)] = list[static_cast<size_t>(f)];
      break;
    }
  }
  for (int off : kRight) {
    const int f = first(layer, c + off);
    if (f >= 0) {
      blockers[static_cast<size_t>(count++)] = list[static_cast<size_t>(f)];
      break;
    }
  }
  bool free = count != 2;
  // The layers above that hold a tile at any covering offset: the lowest of them is searched first, and
  // within it the offsets in their order.
  const unsigned upper = ~((1u << (layer + 1)) - 1u) & 0x1FFu;
  unsigned hits = 0;
  for (int off : kTop) hits |= layersAt(c + off);
  hits &= upper;
  if (hits) {
    const unsigned above = 1u << __builtin_ctz(hits);
    for (int off : kTop) {
      const int k = c + off;
      unsigned at = layersAt(k) & upper;
      if ((at & above) == 0) continue;
      // The first tile in list order at that coordinate on any layer above this one (a layer's bit is
      // set exactly where it holds a tile).
      int best = first(__builtin_ctz(at), k);
      for (at &= at - 1u; at; at &= at - 1u) best = std::min(best, first(__builtin_ctz(at), k));
      blockers[static_cast<size_t>(count++)] = list[static_cast<size_t>(best)];
      free = false;
      break;
    }
  }
  out.free = free;
  out.blockerCount = count;
  out.blockers[0] = blockers[0];
  out.blockers[1] = blockers[1];
  out.blockers[2] = blockers[2];
}

void TileFreedom::Evaluate(const std::vector<TilePlace>& places, const std::vector<int>& list,
                           std::vector<TileJudgement>& judged) {
  Index(places, list);
  for (int id : list) Judge(places[static_cast<size_t>(id)], list, judged[static_cast<size_t>(id)]);
}

void TileFreedom::EvaluateAfterRemoval(const std::vector<TilePlace>& places, const std::vector<int>& list,
                                       const std::vector<int>& removed, std::vector<TileJudgement>& judged) {
  // With one tile per place, the tiles a removed one blocked are found from its place.
  if (Unindex(places, list, removed)) {
    RejudgeAround(places, removed, judged);
    return;
  }
  if (removedMark_.size() < places.size()) removedMark_.resize(places.size(), 0);
  const uint32_t mark = ++removalEpoch_;
  for (int r : removed) removedMark_[static_cast<size_t>(r)] = mark;
  Index(places, list);
  for (int id : list) {
    TileJudgement& j = judged[static_cast<size_t>(id)];
    for (int b = 0; b < j.blockerCount; ++b) {
      if (removedMark_[static_cast<size_t>(j.blockers[static_cast<size_t>(b)])] == mark) {
        Judge(places[static_cast<size_t>(id)], list, j);
        break;
      }
    }
  }
}

}  // namespace game

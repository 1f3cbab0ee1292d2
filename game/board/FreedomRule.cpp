#include "game/board/FreedomRule.h"

#include <algorithm>

#include "game/board/BoardGeometry.h"
#include "game/board/UIMahjong.h"

namespace {
using game::BoardGeometry;

constexpr std::array<int, 3> Coordinates(const std::array<game::GridOffset, 3>& offsets) {
  return {offsets[0].coordinate, offsets[1].coordinate, offsets[2].coordinate};
}
constexpr std::array<int, 3> kLeft = Coordinates(BoardGeometry::kLeftOffsets);
constexpr std::array<int, 3> kRight = Coordinates(BoardGeometry::kRightOffsets);
constexpr std::array<int, 9> kTop = [] {
  std::array<int, 9> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = BoardGeometry::kTopOffsets[i].coordinate;
  return out;
}();
constexpr int kReach = 38;  // the largest offset in absolute value
}  // namespace

FreedomRule::FreedomRule() {
  for (auto& layer : first_) layer.fill(-1);
  layers_.fill(0);
}

void FreedomRule::Index(const std::vector<UIMahjong*>& mjlist) {
  const int count = static_cast<int>(mjlist.size());
  for (int i = 0; i < count; ++i) {
    const UIMahjong* t = mjlist[i];
    if (t->mLayer < 0 || t->mLayer > 8 || !InRange(t->mCoordinate)) continue;
    const int slot = Slot(t->mCoordinate);
    int& first = first_[t->mLayer][slot];
    if (first < 0) {
      first = i;
      touched_.emplace_back(t->mLayer, slot);
      layers_[slot] |= static_cast<uint16_t>(1u << t->mLayer);
    }
  }
}

void FreedomRule::ClearIndex() {
  for (auto [layer, slot] : touched_) {
    first_[layer][slot] = -1;
    layers_[slot] = 0;
  }
  touched_.clear();
}

void FreedomRule::Judge(UIMahjong* t, const std::vector<UIMahjong*>& mjlist) {
  // A tile whose coordinate and every offset of it fit the tables takes the fast path; any other tile
  // (not produced by a layout) is judged with range checks.
  const int c = t->mCoordinate;
  const int layer = t->mLayer;
  t->ResetColorMask();
  UIMahjong* blockers[3];
  int found = 0;
  if (layer >= 0 && layer <= 8) {
    const bool fast = InRange(c - kReach) && InRange(c + kReach);
    auto first = [&](int l, int k) { return fast ? first_[l][Slot(k)] : First(l, k); };
    auto layersAt = [&](int k) { return fast ? layers_[Slot(k)] : Layers(k); };
    for (const auto* side : {&kLeft, &kRight}) {
      for (int off : *side) {
        const int f = first(layer, c + off);
        if (f >= 0) {
          blockers[found++] = mjlist[f];
          break;
        }
      }
    }
    if (found == 2) t->SetBlackMask();
    // The layers above that hold a tile at any covering offset: the lowest of them is searched first,
    // and within it the offsets in their order.
    uint16_t hits = 0;
    for (int off : kTop) hits |= layersAt(c + off);
    hits &= static_cast<uint16_t>(~((1u << (layer + 1)) - 1u) & 0x1FFu);
    if (hits) {
      const int above = __builtin_ctz(hits);
      for (int off : kTop) {
        const int k = c + off;
        if (first(above, k) < 0) continue;
        // The first tile in list order at that coordinate on any layer above this one.
        int best = -1;
        for (int l = layer + 1; l <= 8; ++l) {
          const int f = first(l, k);
          if (f >= 0 && (best < 0 || f < best)) best = f;
        }
        blockers[found++] = mjlist[best];
        t->SetBlackMask();
        break;
      }
    }
  }
  partners_.assign(blockers, blockers + found);
  t->SetMjPartner(partners_);
}

void FreedomRule::Evaluate(const std::vector<UIMahjong*>& mjlist) {
  Index(mjlist);
  for (UIMahjong* t : mjlist) Judge(t, mjlist);
  ClearIndex();
}

void FreedomRule::EvaluateAfterRemoval(const std::vector<UIMahjong*>& mjlist,
                                       const std::vector<UIMahjong*>& removed) {
  Index(mjlist);
  const uint32_t mark = ++removalEpoch_;
  for (UIMahjong* r : removed) r->removalMark = mark;
  for (UIMahjong* t : mjlist) {
    for (const UIMahjong* b : t->uiMjPartner) {
      if (b != t && b->removalMark == mark) {
        Judge(t, mjlist);
        break;
      }
    }
  }
  ClearIndex();
}

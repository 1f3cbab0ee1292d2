#include "game/board/FreedomRule.h"

#include "game/board/BoardGeometry.h"
#include "game/board/UIMahjong.h"

FreedomRule::FreedomRule() {
  for (auto& layer : first_) layer.fill(-1);
}

void FreedomRule::Evaluate(const std::vector<UIMahjong*>& mjlist) {
  using game::BoardGeometry;
  const int count = static_cast<int>(mjlist.size());
  for (int i = 0; i < count; ++i) {
    const UIMahjong* t = mjlist[i];
    if (t->mLayer < 0 || t->mLayer > 8 || !InRange(t->mCoordinate)) continue;
    int& slot = first_[t->mLayer][Slot(t->mCoordinate)];
    if (slot < 0) {
      slot = i;
      touched_.emplace_back(t->mLayer, Slot(t->mCoordinate));
    }
  }

  std::vector<UIMahjong*> blockers;
  blockers.reserve(3);
  for (UIMahjong* t : mjlist) {
    const int c = t->mCoordinate;
    const int layer = t->mLayer;
    t->ResetColorMask();
    blockers.clear();
    if (layer >= 0 && layer <= 8) {
      for (const auto& side : {BoardGeometry::kLeftOffsets, BoardGeometry::kRightOffsets}) {
        for (const auto& offset : side) {
          int found = First(layer, c + offset.coordinate);
          if (found >= 0) {
            blockers.push_back(mjlist[found]);
            break;
          }
        }
      }
      if (blockers.size() == 2) t->SetBlackMask();
      bool covered = false;
      for (int above = layer + 1; above <= 8 && !covered; ++above) {
        for (const auto& offset : BoardGeometry::kTopOffsets) {
          const int k = c + offset.coordinate;
          if (First(above, k) < 0) continue;
          // The first tile in list order at that coordinate on any layer above this one.
          int best = -1;
          for (int l = layer + 1; l <= 8; ++l) {
            int f = First(l, k);
            if (f >= 0 && (best < 0 || f < best)) best = f;
          }
          blockers.push_back(mjlist[best]);
          t->SetBlackMask();
          covered = true;
          break;
        }
      }
    }
    t->SetMjPartner(blockers);
  }

  for (auto [layer, slot] : touched_) first_[layer][slot] = -1;
  touched_.clear();
}

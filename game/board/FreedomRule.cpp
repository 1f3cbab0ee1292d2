#include "game/board/FreedomRule.h"

#include <numeric>

#include "game/board/UIMahjong.h"

void FreedomRule::Evaluate(const std::vector<UIMahjong*>& mjlist) {
  places_.clear();
  for (const UIMahjong* t : mjlist) places_.push_back({t->mLayer, t->mCoordinate});
  ids_.resize(mjlist.size());
  std::iota(ids_.begin(), ids_.end(), 0);
  judged_.assign(mjlist.size(), game::TileJudgement{});
  rule_.Evaluate(places_, ids_, judged_);
  for (size_t i = 0; i < mjlist.size(); ++i) Apply(mjlist[i], judged_[i], mjlist);
}

void FreedomRule::Apply(UIMahjong* tile, const game::TileJudgement& judged,
                        const std::vector<UIMahjong*>& mjlist) {
  tile->ResetColorMask();
  if (!judged.free) tile->SetBlackMask();
  // The blockers and then the tile itself, as SetMjPartner keeps them, written into the tile's own list
  // so a deal's 144 tiles reuse what they hold instead of allocating a list each.
  std::vector<UIMahjong*>& partners = tile->uiMjPartner;
  partners.clear();
  for (int b = 0; b < judged.blockerCount; ++b)
    partners.push_back(mjlist[static_cast<size_t>(judged.blockers[b])]);
  partners.push_back(tile);
}

// Freedom and dealing on the game screen: game::Dealer deals the tiles' places as a sequence of legal
// moves on the empty board, and this applies its answer to the tile views (faces, tints, the odd tile's
// leaving, the report); dead ends redeal within the screen's budget and then restart the game.
#include <algorithm>
#include <numeric>

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"

namespace {
std::vector<game::TilePlace> PlacesOf(const std::vector<UIMahjong*>& tiles) {
  std::vector<game::TilePlace> places;
  places.reserve(tiles.size());
  for (const UIMahjong* t : tiles) places.push_back({t->mLayer, t->mCoordinate});
  return places;
}
}  // namespace

void UIGame::CheckMask(const std::vector<UIMahjong*>& mjlist) {
  if (!mjlist.empty()) freedom_.Evaluate(mjlist);
  // The count and the notice follow the board's own list, judged just now.
  if (&mjlist == &uiMjList) UpdatePairs();
}

void UIGame::DealMj(std::vector<UIMahjong*> mjlist, std::vector<int> suits) {
  dealer_.fullEvaluation = fullMaskWhileDealing;
  const game::DealResult deal =
      dealer_.DealMj(PlacesOf(mjlist), suits, redealTimes, engine::Random::Shared());
  ApplyDeal(mjlist, deal);
}

void UIGame::ApplyDeal(const std::vector<UIMahjong*>& mjlist, const game::DealResult& deal) {
  for (const std::string& line : deal.log) engine::Log::Info(line);
  redealTimes = deal.redealTimes;
  for (size_t i = 0; i < mjlist.size() && i < deal.suits.size(); ++i) {
    if (deal.suits[i] >= 0) mjlist[i]->SetMjSuit(deal.suits[i]);
  }
  for (size_t i = 0; i < mjlist.size() && i < deal.freedom.size(); ++i) {
    FreedomRule::Apply(mjlist[i], deal.freedom[i], mjlist);
  }
  dealReport_.redeals += deal.redeals;
  dealReport_.restarted = dealReport_.restarted || deal.restarted;
  dealReport_.pairs.clear();
  for (auto [a, b] : deal.pairs) {
    dealReport_.pairs.emplace_back(mjlist[static_cast<size_t>(a)], mjlist[static_cast<size_t>(b)]);
  }
  for (int i : deal.dropped) {
    UIMahjong* odd = mjlist[static_cast<size_t>(i)];
    std::erase(uiMjList, odd);
    odd->node()->Destroy();
  }
  // The rebuild replaces the board after its hide movement; a finished deal shows it.
  if (deal.restarted)
    ReStartGame();
  else
    ShowBoard();
}

std::vector<UIMahjong*> UIGame::GetTowItems(std::vector<UIMahjong*>& list) {
  std::vector<int> ids(list.size());
  std::iota(ids.begin(), ids.end(), 0);
  const std::vector<int> two = game::Dealer::GetTowItems(ids, PlacesOf(list), engine::Random::Shared());
  std::vector<UIMahjong*> out;
  for (int i : two) out.push_back(list[static_cast<size_t>(i)]);
  for (UIMahjong* t : out) std::erase(list, t);
  return out;
}

std::vector<UIMahjong*> UIGame::FindOnePair(const std::vector<UIMahjong*>& list) {
  std::vector<int> faces;
  for (const UIMahjong* t : list) faces.push_back(t->mSuit);
  std::vector<UIMahjong*> out;
  for (int i : game::Dealer::FindOnePair(faces)) out.push_back(list[static_cast<size_t>(i)]);
  return out;
}

void UIGame::ReDealMj() {
  if (engine::Node* mask = mShuffleBtnMask.get()) mask->SetActive(true);
  std::vector<int> faces;
  for (const UIMahjong* t : uiMjList) faces.push_back(t->mSuit);
  const std::vector<int> suitlist = game::Dealer::ShuffleSuits(faces);
  std::vector<UIMahjong*> restmjlist = uiMjList;
  engine::Log::Info("restmjlist.Count = " + std::to_string(restmjlist.size()) +
                    "suitlist.Count = " + std::to_string(suitlist.size()));
  for (UIMahjong* t : restmjlist) {
    t->PlayReverseScale();
    t->mTip = false;
  }
  shuffleUsed = true;
  HideBoard([this, restmjlist, suitlist] {
    const bool restartedBefore = dealReport_.restarted;
    DealMj(restmjlist, suitlist);
    CheckMask(uiMjList);
    ShowBoard();
    // A shuffle that ran out of redeals rebuilds the level; its board is not saved.
    if (!dealReport_.restarted || restartedBefore) SaveBoard();
  });
}

// Freedom and dealing on the game screen: the board state deals its tiles (game::Dealer, a sequence of
// legal moves on the empty board) and judges them; this draws its answers on the tile views (faces,
// tints, the odd tile's leaving, the report); dead ends redeal within the budget and then restart the
// game. Also the views' side of the board state: tile numbers, the lists drawn from it.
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

UIMahjong* UIGame::BoardTile(int tile) const {
  return tile >= 0 && static_cast<size_t>(tile) < allTiles_.size() ? allTiles_[static_cast<size_t>(tile)]
                                                                   : nullptr;
}

int UIGame::NumberOf(const UIMahjong* tile) const {
  const auto at = std::find(allTiles_.begin(), allTiles_.end(), tile);
  return at == allTiles_.end() ? -1 : static_cast<int>(at - allTiles_.begin());
}

void UIGame::DrawLists() {
  uiMjList.clear();
  for (int t : board_.OnBoard()) uiMjList.push_back(BoardTile(t));
  mjPairList.clear();
  for (auto [a, b] : board_.Taken()) mjPairList.push_back({BoardTile(a), BoardTile(b)});
  if (board_.Selected() >= 0) mjPairList.push_back({BoardTile(board_.Selected())});
}

void UIGame::LayTiles(const std::vector<UIMahjong*>& tiles) {
  std::vector<game::TileAnchor> anchors;
  for (const UIMahjong* t : tiles) anchors.push_back({t->mLayer, t->mRowindex, t->mColumnindex});
  // Numbered in the order given (a LevelLayout would put them in creation order).
  board_.Lay(anchors, board_.RedealTimes());
  allTiles_ = tiles;
  for (size_t i = 0; i < tiles.size(); ++i) board_.SetFace(static_cast<int>(i), tiles[i]->mSuit);
  DrawLists();
  CheckMask(uiMjList);
}

void UIGame::SetFace(UIMahjong* tile, int suitid) {
  tile->SetMjSuit(suitid);
  board_.SetFace(NumberOf(tile), tile->mSuit);
}

void UIGame::CheckMask(const std::vector<UIMahjong*>& mjlist) {
  if (&mjlist != &uiMjList) {
    if (!mjlist.empty()) freedom_.Evaluate(mjlist);
    return;
  }
  // The board's own list: the state judges it, the views show its answers, and the count and the notice
  // follow.
  board_.Judge();
  for (int t : board_.OnBoard()) FreedomRule::Apply(BoardTile(t), board_.Judgement(t), allTiles_);
  UpdatePairs();
}

void UIGame::DealMj(std::vector<UIMahjong*> mjlist, std::vector<int> suits) {
  std::vector<int> tiles;
  tiles.reserve(mjlist.size());
  // The list mostly follows the board's numbering: each tile is looked for right after the last one.
  size_t next = 0;
  for (const UIMahjong* t : mjlist) {
    int n = -1;
    if (next < allTiles_.size() && allTiles_[next] == t)
      n = static_cast<int>(next);
    else
      n = NumberOf(t);
    if (n >= 0) {
      tiles.push_back(n);
      next = static_cast<size_t>(n) + 1;
    }
  }
  DealNumbers(tiles, suits);
}

void UIGame::DealNumbers(const std::vector<int>& tiles, const std::vector<int>& suits) {
  std::vector<UIMahjong*> views;
  views.reserve(tiles.size());
  for (int t : tiles) {
    if (t < 0 || t >= board_.TileCount()) return;  // the board changed under a pending deal
    views.push_back(BoardTile(t));
  }
  dealer_.fullEvaluation = fullMaskWhileDealing;
  const int faces = views.empty() ? 0 : static_cast<int>(views.front()->mMahjongSuitList.size());
  const game::DealResult deal = board_.Deal(tiles, suits, faces, dealer_, engine::Random::Shared());
  ApplyDeal(views, deal);
}

void UIGame::ApplyDeal(const std::vector<UIMahjong*>& mjlist, const game::DealResult& deal) {
  for (const std::string& line : deal.log) engine::Log::Info(line);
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
  // The board state let the odd tile go (and numbered the tiles after it one lower): so do the views.
  for (int i : deal.dropped) {
    UIMahjong* odd = mjlist[static_cast<size_t>(i)];
    std::erase(allTiles_, odd);
    odd->node()->Destroy();
  }
  DrawLists();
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
  const std::vector<int> rest = board_.OnBoard();
  const std::vector<int> suitlist = board_.BeginShuffle();
  engine::Log::Info("restmjlist.Count = " + std::to_string(rest.size()) +
                    "suitlist.Count = " + std::to_string(suitlist.size()));
  for (int t : rest) {
    BoardTile(t)->PlayReverseScale();
    BoardTile(t)->mTip = false;
  }
  HideBoard([this, rest, suitlist] {
    const bool restartedBefore = dealReport_.restarted;
    DealNumbers(rest, suitlist);
    CheckMask(uiMjList);
    ShowBoard();
    // A shuffle that ran out of redeals rebuilds the level; its board is not saved.
    if (!dealReport_.restarted || restartedBefore) SaveBoard();
  });
}

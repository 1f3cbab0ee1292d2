// Freedom and dealing on the game screen: faces are dealt pair by pair as a sequence of legal moves on
// the empty board, so every board can be cleared; dead ends redeal within a budget and then restart.
#include <algorithm>
#include <array>

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"

void UIGame::CheckMask(const std::vector<UIMahjong*>& mjlist) {
  if (mjlist.empty()) return;
  freedom_.Evaluate(mjlist);
}

void UIGame::DealMj(std::vector<UIMahjong*> mjlist, std::vector<int> suits) {
  const std::vector<UIMahjong*> tilesCopy = mjlist;
  const std::vector<int> suitsCopy = suits;
  CheckMask(mjlist);
  const int looptimes = static_cast<int>(mjlist.size()) / 2;
  engine::Log::Info("looptimes = " + std::to_string(looptimes));
  dealReport_.pairs.clear();
  int k = 0;
  std::vector<UIMahjong*> freeTiles, blocked, removed;
  for (int pass = 0; pass < looptimes; ++pass) {
    freeTiles.clear();
    blocked.clear();
    for (UIMahjong* t : mjlist) (t->mCanMatch ? freeTiles : blocked).push_back(t);
    if (freeTiles.empty()) {
      engine::Log::Info("nomaskmjlist.Count == 0");
      break;
    }
    if (freeTiles.size() == 1) {
      if (!blocked.empty()) {
        engine::Log::Info("Dead Way!!!");
        --redealTimes;
        if (redealTimes > 0) {
          ++dealReport_.redeals;
          DealMj(tilesCopy, suitsCopy);
          engine::Log::Info("ReDealMahjong!");
        } else {
          dealReport_.restarted = true;
          ReStartGame();
          engine::Log::Info("ReStartGame!");
        }
        // The redeal (or the restart) carries on from here; this attempt is over.
        return;
      }
      // An odd tile with nothing behind it: it leaves the board without a pair.
      UIMahjong* odd = freeTiles.front();
      std::erase(uiMjList, odd);
      std::erase(mjlist, odd);
      odd->node()->Destroy();
      continue;
    }
    const int n = static_cast<int>(freeTiles.size());
    int p = 1;
    if (n >= 4) {
      const int d = n / 2;
      p = (d % 2 == 1) ? (d + 1) / 2 : d / 2;
    }
    removed.clear();
    for (int i = 0; i < p; ++i) {
      std::vector<UIMahjong*> two = GetTowItems(freeTiles);
      if (two.size() < 2) break;
      const int suit = suits.empty() ? k : suits[static_cast<size_t>(k) % suits.size()];
      two[0]->SetMjSuit(suit);
      two[1]->SetMjSuit(suit);
      removed.push_back(two[0]);
      removed.push_back(two[1]);
      dealReport_.pairs.emplace_back(two[0], two[1]);
      ++k;
    }
    // The pass's pairs leave the list in one sweep.
    std::erase_if(
        mjlist, [&](UIMahjong* t) { return std::find(removed.begin(), removed.end(), t) != removed.end(); });
    // Freedom again on what is left; only the tiles this pass's pairs were blocking can have changed.
    if (!blocked.empty()) {
      if (fullMaskWhileDealing)
        CheckMask(mjlist);
      else if (!mjlist.empty())
        freedom_.EvaluateAfterRemoval(mjlist, removed);
    }
  }
  if (mjlist.size() == 1) {
    // The passes ran out with one tile left: an odd layout's spare tile, dropped like the one found alone.
    UIMahjong* odd = mjlist.front();
    std::erase(uiMjList, odd);
    mjlist.clear();
    odd->node()->Destroy();
  }
  engine::Log::Info(
      (mjlist.empty() ? "mjlist.Count == 0 ---> mjlist.Count = " : "mjlist.Count != 0 ---> mjlist.Count = ") +
      std::to_string(mjlist.size()));
  ShowBoard();
}

std::vector<UIMahjong*> UIGame::GetTowItems(std::vector<UIMahjong*>& list) {
  if (list.size() < 2) return {};
  if (list.size() == 2) {
    std::vector<UIMahjong*> both = list;
    list.clear();
    return both;
  }
  auto& random = engine::Random::Shared();
  const int firstIndex = random.Range(0, static_cast<int>(list.size()));
  UIMahjong* first = list[firstIndex];
  list.erase(list.begin() + firstIndex);
  // Prefer a partner away from the first tile's own and side-neighbour positions, when there is one:
  // two equal faces side by side make a pair the player sees at once.
  const int c = first->mCoordinate;
  const std::array<int, 7> near = {c, c - 2, c - 38, c + 34, c + 2, c - 34, c + 38};
  auto isAway = [&](const UIMahjong* t) {
    return std::find(near.begin(), near.end(), t->mCoordinate) == near.end();
  };
  const int away = static_cast<int>(std::count_if(list.begin(), list.end(), isAway));
  int secondIndex = 0;
  if (away == 0) {
    secondIndex = random.Range(0, static_cast<int>(list.size()));
  } else {
    // The k-th tile away from the first one, k drawn uniformly.
    int k = random.Range(0, away);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      if (isAway(list[i]) && k-- == 0) {
        secondIndex = i;
        break;
      }
    }
  }
  UIMahjong* second = list[secondIndex];
  list.erase(list.begin() + secondIndex);
  return {first, second};
}

std::vector<UIMahjong*> UIGame::FindOnePair(const std::vector<UIMahjong*>& list) {
  if (list.empty()) return {};
  for (size_t i = 1; i < list.size(); ++i) {
    if (list[i]->mSuit == list[0]->mSuit) return {list[0], list[i]};
  }
  return {list[0]};
}

void UIGame::ReDealMj() {
  if (engine::Node* mask = mShuffleBtnMask.get()) mask->SetActive(true);
  std::vector<UIMahjong*> copy = uiMjList;
  std::vector<int> suitlist;
  const size_t pairs = uiMjList.size() / 2;
  for (size_t i = 0; i < pairs && !copy.empty(); ++i) {
    std::vector<UIMahjong*> found = FindOnePair(copy);
    suitlist.push_back(found[0]->mSuit);
    for (UIMahjong* t : found) std::erase(copy, t);
  }
  std::vector<UIMahjong*> restmjlist = uiMjList;
  engine::Log::Info("restmjlist.Count = " + std::to_string(restmjlist.size()) +
                    "suitlist.Count = " + std::to_string(suitlist.size()));
  for (UIMahjong* t : restmjlist) {
    t->PlayReverseScale();
    t->mTip = false;
  }
  HideBoard([this, restmjlist, suitlist] {
    DealMj(restmjlist, suitlist);
    CheckMask(uiMjList);
    ShowBoard();
  });
}

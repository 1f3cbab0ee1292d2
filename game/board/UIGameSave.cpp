// The saved board of the game screen: after every pair taken, put back or shuffled the whole board is
// written as one small record (game::BoardSave) and committed, so a kill loses at most the move being
// made; opening the same level again rebuilds that board, with its taken pairs ready for undo.
#include <algorithm>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/RecordStore.h"
#include "game/board/BoardGeometry.h"
#include "game/board/BoardSave.h"
#include "game/board/ThemeFaces.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/progress/DataGameUser.h"

namespace {
using game::BoardSave;

// The game being played, as a saved board names it; false when nothing is being played.
bool PresentGame(const PlaySession& session, int& kind, std::string& mode, int& level) {
  if (!session.mode) return false;
  kind = static_cast<int>(session.kind);
  mode = session.mode->gameModeName;
  level = session.level;
  return true;
}

void Forget() {
  engine::PlayerPrefs::Get().DeleteKey(BoardSave::kSaveKey);
  engine::RecordStore::Flush();
}

int FaceCount() {
  DataGameUser* user = DataGameUser::Instance();
  const size_t faces = ThemeFaces::Faces(user ? user->GetDataGameUser().Theme : 1).size();
  // Without face images a board still plays on its numbers; the dealer's faces stay below 64.
  return faces > 0 ? static_cast<int>(faces) : 64;
}
}  // namespace

void UIGame::SaveBoard() {
  BoardSave save;
  // A won board is over: it is never saved as a game in progress.
  if (!keepBoards || mWin || allTiles_.empty() || !PresentGame(session_, save.kind, save.mode, save.level))
    return;
  std::unordered_map<const UIMahjong*, int> number;
  number.reserve(allTiles_.size());
  save.tiles.reserve(allTiles_.size() * BoardSave::kTileFields);
  for (const UIMahjong* t : allTiles_) {
    number.emplace(t, static_cast<int>(number.size()));
    save.tiles.insert(save.tiles.end(), {t->mLayer, t->mRowindex, t->mColumnindex, t->mSuit});
  }
  auto pairOf = [&](const UIMahjong* a, const UIMahjong* b, std::vector<int>& out) {
    auto ia = number.find(a), ib = number.find(b);
    if (ia == number.end() || ib == number.end()) return;
    out.push_back(ia->second);
    out.push_back(ib->second);
  };
  for (const auto& entry : mjPairList) {
    if (entry.size() == 2) pairOf(entry[0], entry[1], save.removed);
  }
  for (const auto& [a, b] : dealReport_.pairs) pairOf(a, b, save.dealt);
  save.shuffled = shuffleUsed;
  save.redealTimes = redealTimes;
  engine::RecordStore::Write(BoardSave::kSaveKey, save, true);
}

void UIGame::EndSavedBoard() {
  int kind = 0, level = 0;
  std::string mode;
  if (!PresentGame(session_, kind, mode, level)) return;
  // An unreadable record stays for the next opening to set aside; another level's board stays.
  auto saved = engine::RecordStore::Read<BoardSave>(BoardSave::kSaveKey);
  if (saved && saved->IsGame(kind, mode, level)) Forget();
}

bool UIGame::ResumeBoard() {
  int kind = 0, level = 0;
  std::string mode;
  if (!keepBoards || !PresentGame(session_, kind, mode, level)) return false;
  std::string error;
  auto saved = engine::RecordStore::Read<BoardSave>(BoardSave::kSaveKey, &error);
  if (saved && !saved->IsGame(kind, mode, level)) return false;
  if (saved) error = saved->Problem(mjList, FaceCount());
  if (!error.empty()) {
    engine::RecordStore::SetAside(BoardSave::kSaveKey, error, "UIGame: ");
    Forget();
    return false;
  }
  if (!saved) return false;

  int beginrow = 0, endrow = 0, begincolumn = 0, endcolumn = 0;
  MeasureLayout(mjList, beginrow, endrow, begincolumn, endcolumn);
  for (int i = 0; i < saved->TileCount(); ++i) {
    const int layer = saved->Layer(i);
    UIMahjong* tile = tileFactory ? tileFactory(mLayer[layer].get()) : UIMahjong::Create(mLayer[layer].get());
    if (!tile) {
      RecycleAllMj();
      return false;
    }
    tile->SetData(mLayer[layer].get(), layer, saved->Row(i), saved->Column(i),
                  [this](UIMahjong* mj) { MjOnclick(mj); });
    tile->ShowPosition();
    tile->SetMjSuit(saved->Face(i));
    uiMjList.push_back(tile);
    allTiles_.push_back(tile);
  }
  // Fitted to the whole board, as when it was dealt; then the taken pairs leave it.
  CheckMask(uiMjList);
  AutoScale(beginrow, endrow, begincolumn, endcolumn);
  for (size_t i = 0; i + 1 < saved->removed.size(); i += 2) {
    UIMahjong* a = allTiles_[static_cast<size_t>(saved->removed[i])];
    UIMahjong* b = allTiles_[static_cast<size_t>(saved->removed[i + 1])];
    std::erase(uiMjList, a);
    std::erase(uiMjList, b);
    mjPairList.push_back({a, b});
    ParkPair(a, b);
  }
  dealReport_.pairs.clear();
  for (size_t i = 0; i + 1 < saved->dealt.size(); i += 2) {
    dealReport_.pairs.emplace_back(allTiles_[static_cast<size_t>(saved->dealt[i])],
                                   allTiles_[static_cast<size_t>(saved->dealt[i + 1])]);
  }
  redealTimes = saved->redealTimes;
  shuffleUsed = saved->shuffled;
  CheckMask(uiMjList);
  engine::Log::Info("resumed the saved board: " + std::to_string(uiMjList.size()) + " tiles left, " +
                    std::to_string(mjPairList.size()) + " pairs taken");
  ShowBoard();
  // Cleared before its win was booked (the program ended in between): the win comes once it is shown.
  if (uiMjList.empty()) {
    StartRoutine(WaitThenRun(static_cast<float>(game::BoardGeometry::kShowStartDelay) + 1, [this] {
      if (uiMjList.empty() && !mWin) GameWin();
    }));
  }
  return true;
}

void UIGame::ParkPair(UIMahjong* mj0, UIMahjong* mj1) {
  for (int side = 0; side < 2; ++side) {
    UIMahjong* t = side == 0 ? mj0 : mj1;
    if (engine::Node* c = mPairLocation[static_cast<size_t>(side)].get()) t->node()->SetParent(c, false);
    t->node()->SetLocalPosition({0, 0, 0});
    t->isMoving = true;
    t->mTip = false;
    ++t->flight;
    // Out of sight like a pair whose end step has run; undo brings it back into view.
    t->PutAway();
  }
}

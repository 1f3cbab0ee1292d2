// The saved board of the game screen: after every pair taken, put back or shuffled the whole board is
// written as one small record (game::BoardSave) and committed, so a kill loses at most the move being
// made; opening the same level again rebuilds that board, with its taken pairs ready for undo.
#include <algorithm>
#include <optional>

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/RecordStore.h"
#include "game/board/ThemeFaces.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/progress/DataGameUser.h"
#include "game/rules/BoardGeometry.h"
#include "game/rules/BoardSave.h"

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
  int kind = 0, level = 0;
  std::string mode;
  // A won board is over: it is never saved as a game in progress.
  if (!keepBoards || mWin || !keepThisBoard_ || allTiles_.empty() ||
      !PresentGame(session_, kind, mode, level))
    return;
  engine::RecordStore::Write(BoardSave::kSaveKey, board_.Record(kind, mode, level), true);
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
  std::optional<game::BoardState> restored;
  if (saved) restored = game::BoardState::FromRecord(*saved, mjList, FaceCount(), &error);
  if (!error.empty()) {
    engine::RecordStore::SetAside(BoardSave::kSaveKey, error, "UIGame: ");
    Forget();
    return false;
  }
  if (!saved) return false;

  int beginrow = 0, endrow = 0, begincolumn = 0, endcolumn = 0;
  MeasureLayout(mjList, beginrow, endrow, begincolumn, endcolumn);
  board_ = std::move(*restored);
  for (int i = 0; i < board_.TileCount(); ++i) {
    const game::TileAnchor& a = board_.Anchor(i);
    engine::Node* layer = mLayer[static_cast<size_t>(a.layer)].get();
    UIMahjong* tile = tileFactory ? tileFactory(layer) : UIMahjong::Create(layer);
    if (!tile) {
      RecycleAllMj();
      return false;
    }
    tile->SetData(layer, a.layer, a.row, a.column, [this](UIMahjong* mj) { MjOnclick(mj); });
    tile->ShowPosition();
    tile->SetMjSuit(board_.Face(i));
    allTiles_.push_back(tile);
  }
  // Fitted to the whole board, as when it was dealt; then the taken pairs leave it.
  uiMjList = allTiles_;
  freedom_.Evaluate(uiMjList);
  AutoScale(beginrow, endrow, begincolumn, endcolumn);
  for (auto [a, b] : board_.Taken()) ParkPair(BoardTile(a), BoardTile(b));
  dealReport_.pairs.clear();
  for (auto [a, b] : board_.DealtPairs()) dealReport_.pairs.emplace_back(BoardTile(a), BoardTile(b));
  DrawLists();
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

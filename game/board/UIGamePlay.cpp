// Play on the game screen: selection, the matched pair's flight into the top panel, undo, hints and the
// shuffle.
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Layout.h"
#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/board/UIShuffle.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameUser.h"
#include "game/shell/GameShell.h"

namespace {
void PlaySound(const char* key) {
  if (Speaker* s = Speaker::Instance()) s->PlayAudio(key);
}
int HintStock() {
  DataGameUser* user = DataGameUser::Instance();
  return user ? user->GetDataGameUser().Hints : 0;
}
}  // namespace

void UIGame::MjOnclick(UIMahjong* mj) {
  const int tile = NumberOf(mj);
  if (tile < 0) return;
  // A tap outside the hint ends it.
  if (!board_.IsHinted(tile)) {
    for (int t : board_.Hinted()) BoardTile(t)->PlayReverseScale();
  }
  mj->SetColorMask(0);
  engine::Log::Info(std::to_string(mj->mSuit));
  const int selected = board_.Selected();
  switch (board_.TapTile(tile)) {
    case game::BoardState::Tap::Taken:
      DrawLists();
      MovePair(BoardTile(selected), mj);
      CheckMask(uiMjList);
      SaveBoard();
      break;
    case game::BoardState::Tap::Replaced:
      BoardTile(selected)->ResetColorMask();
      DrawLists();
      break;
    case game::BoardState::Tap::Selected:
      DrawLists();
      break;
    case game::BoardState::Tap::Kept:  // a second tap: untinted, still selected
    case game::BoardState::Tap::Ignored:
      break;
  }
}

void UIGame::MovePair(UIMahjong* mj0, UIMahjong* mj1) {
  const int restmj = static_cast<int>(uiMjList.size());
  mj0->mTip = false;
  mj1->mTip = false;
  mj0->SetColorMask(0);
  mj1->SetColorMask(0);
  PlayTopPanel(true);
  flying_.emplace_back(mj0, mj1);
  mj0->ResetColorMask();
  mj1->ResetColorMask();

  UIMahjong* left = mj0;
  UIMahjong* right = mj1;
  if (mj1->node()->WorldPosition().x < mj0->node()->WorldPosition().x) std::swap(left, right);
  if (engine::Node* c = mPairLocation[0].get()) left->node()->SetParent(c, true);
  if (engine::Node* c = mPairLocation[1].get()) right->node()->SetParent(c, true);
  // Both containers share one origin, so their local positions can be averaged.
  engine::Vec3 lp = left->node()->localPosition();
  engine::Vec3 rp = right->node()->localPosition();
  float x = (lp.x + rp.x) * 0.5f;
  float y = (lp.y + rp.y) * 0.5f;
  // The panel's own position (where its movement puts it), not its height on the canvas.
  if (engine::Tween* panel = mTopAnim.get()) {
    if (panel->node()->localPosition().y > 820) y += 70;
  }
  StartRoutine(MatchSoundRoutine());
  left->PlayReverseScale();
  right->PlayReverseScale();
  left->MoveToTop(true, {x - 170, y, lp.z}, {x, y, lp.z}, {}, nullptr);
  right->MoveToTop(false, {x + 170, y, rp.z}, {x, y, rp.z}, {}, [this, mj0, mj1, restmj] {
    // The end step runs on the game screen; it checks that the pair was not put back meanwhile.
    StartRoutine(PairEndStep(mj0, mj1, restmj));
  });
}

void UIGame::PairsLanded() {
  if (flying_.empty() && !showTopAndBottom) PlayTopPanel(false);
}

engine::Routine UIGame::MatchSoundRoutine() {
  co_await engine::Seconds(0.45);
  PlaySound("match");
}

engine::Routine UIGame::PairEndStep(UIMahjong* mj0, UIMahjong* mj1, int restmj) {
  const int f0 = mj0->flight, f1 = mj1->flight;
  // A restart or quit may tear the board down during the wait: the tiles are then only read through refs.
  const engine::Ref<UIMahjong> ref0 = mj0, ref1 = mj1;
  co_await engine::Seconds(0.3);
  if (!ref0 || !ref1) co_return;
  // A pair put back by undo meanwhile has flown again or returned: its end step is void.
  if (mj0->flight != f0 || mj1->flight != f1 || !mj0->isMoving || !mj1->isMoving) co_return;
  // The pair has left the board: the containers keep it for undo, and it is drawn nowhere from now on
  // (where it met lies over the board, and the panel's hidden place does not take it off the screen).
  mj0->PutAway();
  mj1->PutAway();
  std::erase(flying_, std::pair{mj0, mj1});
  // A pair matched meanwhile keeps the panel down until its own end step; otherwise it goes back, and
  // the menu with it when it is open.
  if (flying_.empty()) {
    if (showTopAndBottom)
      SetMenuToggle(false);
    else
      PlayTopPanel(false);
  }
  if (restmj == 0 && uiMjList.empty()) GameWin();
}

void UIGame::BackStep() {
  // Once its win is booked the board is over: nothing is put back.
  if (mWin) return;
  const std::vector<int> back = board_.Undo();
  if (back.empty()) return;
  DrawLists();
  if (back.size() == 1) {
    // A pending selection: undo takes the selection back and leaves the pairs alone.
    BoardTile(back[0])->ResetColorMask();
    CheckMask(uiMjList);
    return;
  }
  UIMahjong* a = BoardTile(back[0]);
  UIMahjong* b = BoardTile(back[1]);
  // Put back before its end step: that step will not run, so the panel goes back here when this was the
  // last pair it was down for (a menu the player opened stays).
  if (std::erase(flying_, std::pair{a, b}) > 0) PairsLanded();
  for (UIMahjong* t : {a, b}) {
    t->MoveBack();
    t->isMoving = false;
  }
  CheckMask(uiMjList);
  SaveBoard();
}

void UIGame::HitTip() {
  PlaySound("se_btnclick");
  if (HintStock() <= 0) {
    if (GameShell* c = GameShell::Current()) c->ShowTipVideoAddHints();
    return;
  }
  for (int t : board_.Hinted()) BoardTile(t)->PlayReverseScale();
  board_.ClearHint();
  ShowPairTip();
}

void UIGame::ShowPairTip() {
  if (board_.Hint(engine::Random::Shared())) {
    const std::vector<int>& hinted = board_.Hinted();
    for (size_t i = hinted.size() - 2; i < hinted.size(); ++i) {
      UIMahjong* t = BoardTile(hinted[i]);
      t->mTip = true;
      t->PlayForwardScale();
    }
    if (DataGameUser* user = DataGameUser::Instance()) user->AddUserHints(-1);
    if (DataGameAchievement* a = DataGameAchievement::Instance()) a->CheckFirstHint(1);
  } else {
    engine::Log::Info("No Pair Exist!");
  }
  updataHintsNum();
  ShowAndHideMenu();
}

std::vector<UIMahjong*> UIGame::GetPair(const std::vector<UIMahjong*>& list) {
  std::vector<int> faces;
  faces.reserve(list.size());
  for (const UIMahjong* t : list) faces.push_back(t->mSuit);
  std::vector<UIMahjong*> out;
  for (int i : game::BoardState::PairAmong(faces, engine::Random::Shared()))
    out.push_back(list[static_cast<size_t>(i)]);
  if (out.empty()) engine::Log::Info("No Pair Exist!");
  return out;
}

void UIGame::updataHintsNum() {
  const int stock = HintStock();
  if (engine::Node* t = uiLevelTipNum.get(); t && t->text)
    t->text->text = stock < 1000 ? std::to_string(stock) : "999+";
  if (engine::Node* n = mTipNumber.get()) n->SetActive(stock > 0);
  if (engine::Node* n = mTipAdd.get()) n->SetActive(stock <= 0);
}

void UIGame::Shuffle() {
  PlaySound("se_btnclick");
  ShowAndHideMenu();
  OfferShuffle();
}

void UIGame::OfferShuffle() {
  if (GameShell* c = GameShell::Current(); c && c->uiShuffle) c->uiShuffle->Show(true);
  if (DataGameAchievement* a = DataGameAchievement::Instance()) a->ChecKFirstShuffle(1);
}

bool UIGame::StuckNoticeShown() const {
  const engine::Node* n = mStuckNotice.get();
  return n && n->activeSelf();
}

void UIGame::UpdatePairs() {
  const int pairs = board_.FreePairs();
  if (engine::Node* t = uiPairsCount.get(); t && t->text) t->text->text = "Pairs: " + std::to_string(pairs);
  // Stuck: tiles are left and none of them can be taken. A cleared board is a win, not stuck.
  const bool stuck = board_.Stuck() && !mWin;
  const bool shuffled = board_.ShuffleUsed();
  if (engine::Node* n = mStuckNotice.get()) n->SetActive(stuck);
  if (engine::Node* b = mStuckShuffle.get()) b->SetActive(stuck && !shuffled);
  if (engine::Node* u = mStuckUndo.get())
    u->rect.anchoredPosition = shuffled ? engine::Vec3{0, stuckUndoHome_.y, 0} : stuckUndoHome_;
}

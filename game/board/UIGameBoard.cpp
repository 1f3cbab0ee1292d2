// Board construction of the game screen: the tiles of a layout, their fit to the screen, the layers'
// show and hide movements, the teardown and the theme change.
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Runtime.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/progress/DataStatistics.h"
#include "game/rules/BoardGeometry.h"
#include "game/ui/ShownText.h"

namespace {
// Each kind other than daily reads its levels under "normal".
const char* KindName(Define::GameMode mode) {
  return mode == Define::GameMode::daily ? "daily" : "normal";
}
}  // namespace

void UIGame::StartNewGame() {
  DataGameModeSave* mode = session_.mode;
  const int levelId = session_.level;
  const Define::GameMode kind = session_.kind;
  // A session's seed fixes its first deal only: a restart deals on from where the source stands.
  if (session_.seed) {
    engine::Random::Shared().Seed(*session_.seed);
    session_.seed.reset();
  }
  if (kind != Define::GameMode::daily)
    engine::Log::Info("SendStartGameLog start level: " + std::to_string(session_.OverallLevelNumber()));
  if (DataStatistics* stats = DataStatistics::Instance()) stats->StartBattle(mode ? mode->gameModeName : "");
  mWin = false;
  leaving_ = false;
  SetMenuToggle(false);
  mTotalLayers = 0;
  mScale = 1;
  board_.SetRedealTimes(kRedealBudget);
  dealReport_ = {};
  mjList.clear();
  if (DataLevelCsv* levels = DataLevelCsv::Instance()) {
    mjList = levels->GetLevelData(KindName(kind), mode ? mode->id : 1, levelId);
  }
  const std::string title =
      ShownText::Cut(mode ? mode->gameModeName : std::string()) + "  " + std::to_string(levelId);
  for (engine::Node* t : {uiTitle.get(), mTopCaption.get()}) {
    if (t && t->text) t->text->text = title;
  }
  RecycleAllMj();
  resumed_ = ResumeBoard();
  if (!resumed_) CreatBoard(mjList);
  keepThisBoard_ = true;
  updataHintsNum();
  if (engine::Node* mask = mShuffleBtnMask.get()) mask->SetActive(board_.ShuffleUsed());
  UpdatePairs();
}

void UIGame::MeasureLayout(const game::LevelRows& layout, int& beginrow, int& endrow, int& begincolumn,
                           int& endcolumn) {
  const game::LevelLayout tiles = game::LevelLayout::FromRows(layout);
  game::BoardBounds bounds;
  for (const game::TileAnchor& a : tiles.Anchors()) bounds.Widen(a.row, a.column);
  beginrow = bounds.beginRow, endrow = bounds.endRow;
  begincolumn = bounds.beginColumn, endcolumn = bounds.endColumn;
  mTotalLayers = tiles.TotalLayers();
}

void UIGame::CreatBoard(const game::LevelRows& layout) {
  // A board is made on an empty screen; whatever stood there is torn down first.
  if (!allTiles_.empty()) RecycleAllMj();
  const game::LevelLayout tiles = game::LevelLayout::FromRows(layout);
  std::vector<game::TileAnchor> made;
  for (const game::TileAnchor& a : tiles.Anchors()) {
    engine::Node* layer = mLayer[static_cast<size_t>(a.layer)].get();
    UIMahjong* tile = tileFactory ? tileFactory(layer) : UIMahjong::Create(layer);
    if (!tile) continue;
    tile->SetData(layer, a.layer, a.row, a.column, [this](UIMahjong* mj) { MjOnclick(mj); });
    tile->ShowPosition();
    made.push_back(a);
    allTiles_.push_back(tile);
  }
  board_.Lay(made.size() == tiles.TileCount() ? tiles : game::LevelLayout::FromAnchors(made),
             board_.RedealTimes());
  DrawLists();
  int beginrow = 0, endrow = 0, begincolumn = 0, endcolumn = 0;
  MeasureLayout(layout, beginrow, endrow, begincolumn, endcolumn);
  DealMj(uiMjList, {});
  CheckMask(uiMjList);
  AutoScale(beginrow, endrow, begincolumn, endcolumn);
}

UIMahjong* UIGame::BareTile(engine::Node* layer) {
  engine::Node* n = layer ? layer->AddChild("UIMahjong") : nullptr;
  return n ? n->AddComponent<UIMahjong>() : nullptr;
}

void UIGame::AutoScale(int beginrow, int endrow, int begincolumn, int endcolumn) {
  if (endrow < 0) {
    // No tile: a board of nothing stays at scale 1 (the sizes below would be negative).
    mScale = 1;
    return;
  }
  // The formula's scale is kept while the tiles as drawn (their layer offsets and thickness edges) fit;
  // the drawn extent is what gets centred.
  game::BoardExtent drawn;
  for (const UIMahjong* t : uiMjList)
    drawn.Widen(game::BoardGeometry::TileExtent(t->mLayer, t->mRowindex, t->mColumnindex));
  const game::BoardFit fit = game::BoardGeometry::FitDrawn(
      game::BoardGeometry::AutoScale(beginrow, endrow, begincolumn, endcolumn, mTotalLayers), drawn);
  mScale = static_cast<float>(fit.scale);
  for (engine::Node* n : {mBoard.get(), mBox.get()}) {
    if (n) n->localScale = {mScale, mScale};
  }
  if (engine::Node* board = mBoard.get())
    board->SetLocalPosition({static_cast<float>(fit.x), static_cast<float>(fit.y), 0});
  // The placement above centres the board in the reference area scaled about its top-left corner; the
  // frame moves that corner so the scaled area stays centred on the screen.
  // The shift is taken from the frame's authored place below the header (its anchored position), not
  // from the screen's centre.
  PlaceBoardFrame();
}

float UIGame::ViewShare() const {
  // A shorter view (a banner's strip off the canvas) shrinks the board's area below the header.
  const engine::Node* canvas = node()->parent();
  if (!canvas) return 1;
  const float shorter = engine::Layout::CanvasSize().y - engine::Layout::LocalRect(canvas).h;
  if (shorter <= 0.5f) return 1;
  const float area = static_cast<float>(game::BoardGeometry::kBoardAreaHeight);
  return std::max(0.25f, (area - shorter) / area);
}

void UIGame::PlaceBoardFrame() {
  engine::Node* frame = mBoardFrame.get();
  if (!frame) return;
  // The scaled reference area is centred on its authored centre; in a shorter view the whole area
  // shrinks by the view's share about its top middle, so it stays under the header and above the bar.
  const float s = ViewShare();
  placedShare_ = s;
  const float w = static_cast<float>(game::BoardGeometry::kReferenceWidth);
  const float h = static_cast<float>(game::BoardGeometry::kCentringHeight);
  frame->localScale = {s, s};
  frame->rect.anchoredPosition =
      frameHome_ + engine::Vec3{w * 0.5f * (1 - s * mScale), -h * 0.5f * s * (1 - mScale), 0};
}

void UIGame::LateUpdate() {
  UIDialog::LateUpdate();
  // The banner came or went: the board follows the view's height.
  if (ViewShare() != placedShare_) PlaceBoardFrame();
}

// A later call replaces a show under way: ReDealMj calls this again right after ApplyDeal has, and
// only the last run goes on.
void UIGame::ShowBoard() {
  if (showRoutine_) StopRoutine(showRoutine_);
  showRoutine_ = StartRoutine(ShowBoardRoutine());
}

engine::Routine UIGame::ShowBoardRoutine() {
  co_await engine::Seconds(game::BoardGeometry::kShowStartDelay);
  for (int i = 0; i < mTotalLayers && i < kLayers; ++i) {
    engine::Tween* move = mBoardLayer[i].get();
    if (!move) continue;
    // The resting offset grows with the layer index, so layer 0 ends at zero and layer 3 at three
    // steps. Each layer waits for the one below to finish its movement; the top one has nothing to
    // wait for.
    const float offset = static_cast<float>(game::BoardGeometry::kShowLayerOffset * i);
    move->to = {offset, offset, 0};
    move->PlayForward();
    if (i + 1 < mTotalLayers) co_await engine::Seconds(move->duration);
  }
}

// A running show is stopped first, or it would go on sending layers forward during the hide. A
// hide under way is replaced together with its callback.
void UIGame::HideBoard(std::function<void()> cb) {
  if (showRoutine_) {
    StopRoutine(showRoutine_);
    showRoutine_ = 0;
  }
  if (hideRoutine_) StopRoutine(hideRoutine_);
  hideRoutine_ = StartRoutine(HideBoardRoutine(std::move(cb)));
}

engine::Routine UIGame::HideBoardRoutine(std::function<void()> cb) {
  co_await engine::Seconds(game::BoardGeometry::kHideDelay);
  for (int i = std::min(mTotalLayers, kLayers) - 1; i >= 0; --i) {
    if (engine::Tween* move = mBoardLayer[i].get()) move->PlayReverse();
  }
  // The layers go back together, so a single wait, the bottom layer's duration, covers the
  // movement.
  engine::Tween* first = mBoardLayer[0].get();
  co_await engine::Seconds(first ? first->duration : 0);
  // Cleared before the callback, which may start another hide: a deal out of redeals calls
  // ReStartGame from inside it. With the old id still set, HideBoard would stop the very routine
  // that is running.
  hideRoutine_ = 0;
  if (cb) cb();
}

void UIGame::RecycleAllMj() {
  for (auto& entry : mjPairList) {
    for (UIMahjong* t : entry) t->node()->Destroy();
  }
  for (UIMahjong* t : uiMjList) t->node()->Destroy();
  mjPairList.clear();
  uiMjList.clear();
  allTiles_.clear();
  board_.Lay(game::LevelLayout{}, board_.RedealTimes());
  keepThisBoard_ = false;
  // Pairs torn down in flight never reach their end step; the panel they held down goes back.
  if (!flying_.empty()) {
    flying_.clear();
    PairsLanded();
  }
}

void UIGame::ReStartGame() {
  // Must come before StartNewGame, whose ResumeBoard would otherwise find the saved board and
  // bring it back instead of dealing.
  EndSavedBoard();
  HideBoard([this] { StartNewGame(); });
}

void UIGame::ChangeTheme() {
  ShowAndHideMenu();
  // The faces change where they lie: the same board, only drawn anew; hiding it and moving it in again
  // would look like a new deal.
  FinishTheme();
}

void UIGame::FinishTheme() {
  for (UIMahjong* t : uiMjList) {
    t->ChangeTheme();
    t->SetMjSuit(t->mSuit);
  }
  for (auto& entry : mjPairList) {
    for (UIMahjong* t : entry) {
      t->ChangeTheme();
      t->SetMjSuit(t->mSuit);
    }
  }
}

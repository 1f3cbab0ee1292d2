// The game screen: draws a game::BoardState (the board's rules: its tiles and faces, the deal, freedom,
// selection, the pairs taken and their undo, hints, the shuffle and the free pairs) as tile views, and
// forwards taps and buttons to it; plays the matched pair's flight, the notice when no pair is free and
// the board's show and hide. The board of a game in progress is saved after every move and comes back
// when its level is opened again. An ordinary dialog held by the screen controller. Main thread.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Tween.h"
#include "game/board/FreedomRule.h"
#include "game/board/PlaySession.h"
#include "game/rules/BoardState.h"
#include "game/rules/Dealer.h"
#include "game/rules/LevelLine.h"
#include "game/ui/UIDialog.h"

class UIMahjong;

class UIGame : public UIDialog {
  ENGINE_COMPONENT(UIGame, "UIGame")

 public:
  static constexpr int kLayers = 9;
  static constexpr int kRedealBudget = game::Dealer::kRedealBudget;

  // Board. uiMjList (the tiles on the board in board order) and mjPairList (the pairs taken, then a
  // pending selection) are the views of the board state's lists, redrawn after every move.
  game::LevelRows mjList;
  std::vector<UIMahjong*> uiMjList;
  std::vector<std::vector<UIMahjong*>> mjPairList;
  int mTotalLayers = 0;
  float mScale = 1;
  bool mWin = false;
  std::array<engine::Ref<engine::Node>, kLayers> mLayer;
  std::array<engine::Ref<engine::Tween>, kLayers> mBoardLayer;  // each layer's show movement
  engine::Ref<engine::Node> mBoard;
  engine::Ref<engine::Node> mBox;
  engine::Ref<engine::Node> mBoardFrame;  // the 720 x 1100 reference area the board is centred in

  // Play.
  std::array<engine::Ref<engine::Node>, 2> mPairLocation;
  engine::Ref<engine::Tween> mTopAnim;      // the top panel's movement (menu and matched pairs)
  engine::Ref<engine::Node> mBottomToggle;  // the menu toggle
  bool showTopAndBottom = false;            // the menu is shown
  bool hitState = false;

  // Hint counter and shuffle.
  engine::Ref<engine::Node> uiLevelTipNum;
  engine::Ref<engine::Node> mTipNumber;
  engine::Ref<engine::Node> mTipAdd;
  engine::Ref<engine::Node> mShuffleBtnMask;
  engine::Ref<engine::Node> uiTitle;      // mode and level, under the top panel
  engine::Ref<engine::Node> mTopCaption;  // the same on the top panel

  // The free pairs ("Pairs: N") and the notice shown over the board when there is none.
  engine::Ref<engine::Node> uiPairsCount;
  engine::Ref<engine::Node> mStuckNotice;
  engine::Ref<engine::Node> mStuckShuffle;  // the notice's shuffle button, shown while it is unused
  engine::Ref<engine::Node> mStuckUndo;     // the notice's undo button, centred when it is alone

  // The board's rules, drawn by this screen; tile number n is the view BoardTile(n).
  const game::BoardState& Board() const { return board_; }
  game::BoardState& Board() { return board_; }
  UIMahjong* BoardTile(int tile) const;
  // The view's tile number on the board, -1 when it is none of its tiles.
  int NumberOf(const UIMahjong* tile) const;
  // Makes `tiles` the board as they stand (places and faces), nothing taken, and judges it: boards built
  // by hand in tests and tools.
  void LayTiles(const std::vector<UIMahjong*>& tiles);
  // Gives a tile of the board another face (suit as SetMjSuit takes it), in its view and in the state.
  void SetFace(UIMahjong* tile, int suitid);

  // What the next game started here plays (its show, a restart, StartNewGame); the screens and tools
  // set it before they show the screen or start a game.
  void SetSession(const PlaySession& session) { session_ = session; }
  const PlaySession& Session() const { return session_; }

  // Board construction.
  void StartNewGame();
  void CreatBoard(const game::LevelRows& layout);
  void AutoScale(int beginrow, int endrow, int begincolumn, int endcolumn);
  void ShowBoard();
  void HideBoard(std::function<void()> cb);
  void RecycleAllMj();
  void ReStartGame();
  void ChangeTheme();

  // Freedom and dealing. The dealing itself is the board state's (game::Dealer); these draw its answers.
  // CheckMask of uiMjList judges the board state and draws it; of any other list it judges those views
  // among themselves only.
  void CheckMask(const std::vector<UIMahjong*>& mjlist);
  // Deals mjlist (tiles of the board) on the board state with the shared random source and its redeal
  // budget, then shows the board (or, when the budget ran out, restarts the game).
  void DealMj(std::vector<UIMahjong*> mjlist, std::vector<int> suits);
  // Applies a deal of mjlist (tiles named by their index there): suits, freedom, the odd tile's leaving,
  // the report and the log lines, then the board's show or the restart.
  void ApplyDeal(const std::vector<UIMahjong*>& mjlist, const game::DealResult& deal);
  std::vector<UIMahjong*> GetTowItems(std::vector<UIMahjong*>& list);
  std::vector<UIMahjong*> FindOnePair(const std::vector<UIMahjong*>& list);
  void ReDealMj();

  // Selection, matching and undo.
  void MjOnclick(UIMahjong* mj);
  void MovePair(UIMahjong* mj0, UIMahjong* mj1);
  void BackStep();

  // Hints and shuffle.
  void HitTip();
  void ShowPairTip();
  std::vector<UIMahjong*> GetPair(const std::vector<UIMahjong*>& list);
  void updataHintsNum();
  void Shuffle();
  // The shuffle's confirmation, from the bottom bar or the notice.
  void OfferShuffle();
  // The pairs of free tiles of one face that could be taken now, as last judged.
  int FreePairCount() const { return board_.FreePairs(); }
  bool StuckNoticeShown() const;

  // The saved board of the game in progress (game::BoardSave). Written after every pair taken, put back
  // and shuffled; a board read back is rebuilt instead of a new deal when its level is opened again.
  void SaveBoard();
  // Saving and resuming boards; tools that replay every level from its deal turn it off.
  bool keepBoards = true;
  // Rebuilds the present level's saved board; false (dealing fresh) when there is none for it or it
  // cannot be used (then set aside and logged).
  bool ResumeBoard();
  // Ends the present game's saved board (a win, a restart, the menu's quit); another game's stays.
  void EndSavedBoard();
  // The board came from the saved record rather than a new deal.
  bool Resumed() const { return resumed_; }

  // The menu toggle and the top panel.
  void ShowAndHideMenu();
  void BottomToggle(bool ison);
  void BottomUp();
  void BottomDown();
  // Sets the menu toggle; a change runs BottomToggle.
  void SetMenuToggle(bool on);

  // The shell: opening, the back key and quit, the options.
  void DoClose() override;
  void DoShowTipQuit();
  void Option();
  // The analytics line of a game given up.
  void SendFailGameLog();

  // The board is cleared: the win flow takes over (books the win, then gift, rate prompt and score).
  virtual void GameWin();
  void ShowRateAndScore();
  void ShowScore();
  // Set by tests and tools that play boards without the screens: called instead of the win flow.
  std::function<void()> onWin;

  // Developer aids (not part of the player's flow): the thumbnail run over every level of the modes
  // from index `mode` on, writing each board as a PNG.
  int mode = 19;
  static bool developerThumbnails;
  void Thumb();
  void cap(int id);

  // Makes one tile under a layer container: the tile template by default; tools that deal thousands of
  // boards use bare tiles (same model, no view parts).
  std::function<UIMahjong*(engine::Node* layer)> tileFactory;
  static UIMahjong* BareTile(engine::Node* layer);

  // The dealer re-judges only the tiles its pairs were blocking; tests set this to re-judge every tile
  // and compare.
  bool fullMaskWhileDealing = false;

  // What a deal did, for tools: redeals, whether the game restarted, the pairs in deal order.
  struct DealReport {
    int redeals = 0;
    bool restarted = false;
    std::vector<std::pair<UIMahjong*, UIMahjong*>> pairs;
  };
  const DealReport& LastDeal() const { return dealReport_; }

  void Bind(engine::FieldBinder& binder) override;
  // The back key (the dialog's), and the board kept in the view when a banner comes or goes.
  void LateUpdate() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void BeforeShow() override;
  void AfterShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  // Marks the present level finished, opens the next one and a mode whose threshold the star count
  // now equals (naming it to the banner); returns that mode's name when this win opened it (it was
  // locked before), else empty.
  std::string BookWin();
  engine::Routine WaitThenRun(float seconds, std::function<void()> then);
  engine::Routine ThumbRoutine();
  engine::Routine CapRoutine(int id);
  std::string openedMode_;  // the mode this win opened, for the banner with the score
  engine::Routine ShowBoardRoutine();
  engine::Routine HideBoardRoutine(std::function<void()> cb);
  engine::Routine MatchSoundRoutine();
  engine::Routine PairEndStep(UIMahjong* mj0, UIMahjong* mj1, int restmj);
  void PlayTopPanel(bool forward);
  void FinishTheme();
  // Shows the free pairs and the notice for uiMjList as the freedom rule last judged it.
  void UpdatePairs();
  // A taken pair put where a finished flight leaves it (the top panel), without the flight.
  void ParkPair(UIMahjong* mj0, UIMahjong* mj1);
  // The rows, columns and layers of `layout` that hold tiles, as CreatBoard measures them.
  void MeasureLayout(const game::LevelRows& layout, int& beginrow, int& endrow, int& begincolumn,
                     int& endcolumn);

  PlaySession session_;
  // uiMjList and mjPairList from the board state.
  void DrawLists();
  // Deals the board's tiles `tiles` (numbers) with `suits` and draws the answer.
  void DealNumbers(const std::vector<int>& tiles, const std::vector<int>& suits);

  FreedomRule freedom_;  // for lists other than the board's
  game::Dealer dealer_;
  game::BoardState board_;
  bool keepThisBoard_ = false;  // the board of StartNewGame (made or resumed): saved after every move
  engine::Vec3 frameHome_;      // the reference area's authored place
  float placedShare_ = 1;       // the view share the frame was last placed for
  // The board area's share left in a view shorter than the design height (1 at full height).
  float ViewShare() const;
  // Places (and in a shorter view scales) the reference area for mScale and the view's height.
  void PlaceBoardFrame();
  engine::Vec3 stuckUndoHome_;
  bool leaving_ = false;  // the back key's hide is running
  DealReport dealReport_;
  engine::RoutineId showRoutine_ = 0;
  engine::RoutineId hideRoutine_ = 0;
  engine::ListenerId hintsListener_ = 0;
  bool resumed_ = false;
  std::vector<UIMahjong*> allTiles_;  // every tile of the board by its number in the board state
  // Matched pairs whose end step is still due; the top panel stays down for them and goes back once
  // none is left (also when the last one was put back or the board torn down before its end step).
  std::vector<std::pair<UIMahjong*, UIMahjong*>> flying_;
  // The top panel back after the last pair in flight, unless the menu holds it down.
  void PairsLanded();
};

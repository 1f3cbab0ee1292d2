#include "game/board/UIGame.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/UIEvents.h"
#include "game/audio/Speaker.h"
#include "game/board/UIMahjong.h"
#include "game/port/ServicesPort.h"
#include "game/shell/GameShell.h"

void UIGame::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  std::vector<engine::Ref<engine::Node>> layers;
  b.Nodes("mLayer", layers);
  // Copies up to the shorter of the two lengths: surplus scene entries are ignored, and slots
  // without an entry keep their reference.
  for (size_t i = 0; i < layers.size() && i < mLayer.size(); ++i) mLayer[i] = layers[i];
  std::vector<engine::Ref<engine::Tween>> moves;
  b.Components("mBoardLayer", moves);
  for (size_t i = 0; i < moves.size() && i < mBoardLayer.size(); ++i) mBoardLayer[i] = moves[i];
  b.Node("mBoard", mBoard);
  b.Node("mBox", mBox);
  b.Node("mBoardFrame", mBoardFrame);
  std::vector<engine::Ref<engine::Node>> pairs;
  b.Nodes("mPairLocation", pairs);
  for (size_t i = 0; i < pairs.size() && i < mPairLocation.size(); ++i) mPairLocation[i] = pairs[i];
  b.Component("mTopAnim", mTopAnim);
  b.Node("mBottomToggle", mBottomToggle);
  b.Node("uiLevelTipNum", uiLevelTipNum);
  b.Node("mTipNumber", mTipNumber);
  b.Node("mTipAdd", mTipAdd);
  b.Node("mShuffleBtnMask", mShuffleBtnMask);
  b.Node("uiTitle", uiTitle);
  b.Node("mTopCaption", mTopCaption);
  b.Node("uiPairsCount", uiPairsCount);
  b.Node("mStuckNotice", mStuckNotice);
  b.Node("mStuckShuffle", mStuckShuffle);
  b.Node("mStuckUndo", mStuckUndo);
}

void UIGame::Awake() {
  UIDialog::Awake();
  // The gift dialog announces new hints this way.
  AddListener("UPDATE_HINTS", [this] { updataHintsNum(); });
  // The authored places are read before a game moves anything. AutoScale adds its shift to
  // frameHome_, not to the current position, so shifts do not add up from game to game.
  if (engine::Node* frame = mBoardFrame.get()) frameHome_ = frame->rect.anchoredPosition;
  if (engine::Node* undo = mStuckUndo.get()) stuckUndoHome_ = undo->rect.anchoredPosition;
}

void UIGame::Start() {
  // Until this callback is attached, SetMenuToggle takes its fallback path and calls BottomToggle
  // itself.
  if (engine::Node* t = mBottomToggle.get(); t && t->toggle) {
    t->toggle->onValueChanged = [this](bool ison) { BottomToggle(ison); };
  }
}

void UIGame::OnDestroy() {
  // Only the pointers are dropped here; destroying the tile nodes is the work of RecycleAllMj.
  uiMjList.clear();
  allTiles_.clear();
  mjPairList.clear();
  UIDialog::OnDestroy();
}

void UIGame::BeforeShow() {
  if (Speaker* s = Speaker::Instance()) s->PlayMusicPlay();
  StartNewGame();
}

void UIGame::AfterShow() {
  ServicesPort::Get().ShowSwitchMenuVideo();
}

void UIGame::DoClose() {
  GameShell* control = GameShell::Current();
  if (!control || control->CountActiveDialogs() != 2) return;
  // Already leaving: a second press would start the hide again and keep the screen open longer.
  if (leaving_) return;
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  if (showTopAndBottom) SetMenuToggle(false);
  leaving_ = true;
  HideBoard([this] {
    leaving_ = false;
    RecycleAllMj();
    Close(true);
  });
}

void UIGame::DoShowTipQuit() {
  if (GameShell* control = GameShell::Current()) control->ShowTipQuit();
}

void UIGame::SendFailGameLog() {
  engine::Log::Info("SendFailGameLog Fail level: " +
                    std::to_string(GameShell::Current() ? session_.OverallLevelNumber() : 0));
}

void UIGame::Option() {
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  if (GameShell* control = GameShell::Current()) control->ShowOption();
}

// The callback is taken by value, so the suspended routine owns it for the whole wait.
engine::Routine UIGame::WaitThenRun(float seconds, std::function<void()> then) {
  co_await engine::Seconds(seconds);
  if (then) then();
}

bool UIGame::OnUIEvent(std::string_view name) {
  if (name == "Quit") {
    DoShowTipQuit();
  } else if (name == "Option") {
    Option();
  } else if (name == "BackStep") {
    BackStep();
  } else if (name == "HitTip") {
    HitTip();
  } else if (name == "Shuffle") {
    Shuffle();
  } else if (name == "StuckShuffle") {
    OfferShuffle();
  } else if (name == "StuckUndo") {
    // A pending selection is dropped first, so the notice's undo always puts a pair back.
    if (board_.Selected() >= 0) BackStep();
    BackStep();
  } else {
    return false;
  }
  return true;
}

void UIGame::PlayTopPanel(bool forward) {
  if (engine::Tween* panel = mTopAnim.get()) forward ? panel->PlayForward() : panel->PlayReverse();
}

void UIGame::SetMenuToggle(bool on) {
  engine::Node* t = mBottomToggle.get();
  if (t && t->toggle && t->toggle->onValueChanged) {
    engine::UIEvents::SetToggle(t, on);  // reports a change through BottomToggle
    return;
  }
  // With no callback attached, nothing reports the change, so BottomToggle is called by hand, and
  // only on a real change: asking for false while the menu is already hidden does not replay the
  // panel movement.
  if (t && t->toggle) t->toggle->isOn = on;
  if (on != showTopAndBottom) BottomToggle(on);
}

void UIGame::ShowAndHideMenu() {
  engine::Log::Info(std::string("ShowAndHideMenu:") + (showTopAndBottom ? "True" : "False"));
  SetMenuToggle(!showTopAndBottom);
}

void UIGame::BottomToggle(bool ison) {
  engine::Log::Info(std::string("ison:") + (ison ? "True" : "False"));
  ison ? BottomUp() : BottomDown();
}

void UIGame::BottomUp() {
  updataHintsNum();
  PlayTopPanel(true);
  // The flag flips as the movement starts, not when it ends, so ShowAndHideMenu pressed midway
  // turns the panel back.
  showTopAndBottom = true;
}

void UIGame::BottomDown() {
  PlayTopPanel(false);
  showTopAndBottom = false;
}

// An ordinary dialog: a screen or tip that lives in the scene for the whole run and is only shown and
// hidden (its node's active flag is its visibility). It shows and closes with its `anims` tweens played one
// per frame, runs five one-shot callbacks and four hooks, shows its son (or else its parent) when it
// closes, keeps the float dialogs registered over it, and closes on the back key. The screen controller
// holds the dialogs; the frame loop drives their routines and the back-key check (late update).
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/BackKeyLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tween.h"
#include "game/ui/ZelGameObject.h"

class UIFloatDialog;

class UIDialog : public ZelGameObject, public engine::BackKeyLayer {
  ENGINE_COMPONENT(UIDialog, "UIDialog")

 public:
  using Callback = std::function<void()>;

  // Makes the template "Prefabs/" + name (the class name of T when empty) under parent, resets its local
  // position, scale and size delta, and returns its T. Null, with an error line, when the template is
  // missing or carries no T (the instance is then destroyed).
  template <class T>
  static T* Create(engine::Node* parent, const std::string& templateName = {});

  // The show/close tweens as authored; entries may be empty.
  std::vector<engine::Ref<engine::Tween>> anims;
  // Shown when this dialog closes without a son; set by whoever opens this one; never cleared here.
  engine::Ref<UIDialog> parentDialog;
  // Shown when this dialog closes; cleared by every Show.
  engine::Ref<UIDialog> sonDialog;
  // Float dialogs registered over this one, in order of registration; cleared by every Show.
  std::vector<engine::Ref<UIFloatDialog>> floatSonDialog;

  // One-shot callbacks: the framework clears each right after running it.
  Callback JumpToCallback;
  Callback beforeShowCallback;
  Callback afterShowCallback;
  Callback beforeCloseCallback;
  Callback afterCloseCallback;
  Callback afterJumpToCallback;

  // The running maximum (duration + delay) of the close walk; 0 at rest.
  float duration = 0;

  // Queries.
  bool IsShow() const;
  bool GetDialogActiveSelf() const { return IsShow(); }
  std::vector<engine::Ref<UIFloatDialog>>& GetFloatSonDialog() { return floatSonDialog; }
  // "Name (Type)", as diagnostic lines print a dialog.
  std::string ToString() const;

  // Relations.
  void SetSonDialog(UIDialog* son);
  virtual void SignInFloatSonDialog(UIFloatDialog* floatson);
  virtual void SignOutFloatSonDialog(UIFloatDialog* floatson);
  void ClearFloatSonDialog() { floatSonDialog.clear(); }
  // Makes this the screen controller's current top dialog.
  virtual void MakeRelationship();

  // Showing and closing.
  virtual void Show(bool playAnim);
  virtual void Close(bool playAnim);
  virtual void DoBeforeClose();
  virtual void DoAfterClose();
  // The back-key action: closes with animation while no float dialog is registered over this one.
  virtual void DoClose();
  void JumpTo(UIDialog* targetdialog) { DoJumpTo(targetdialog); }
  virtual void DoJumpTo(UIDialog* targetdialog);
  virtual void CloseToJump(bool playAnim);
  virtual void DoCloseToJump();

  // The animation walks; only the framework calls them.
  void OneByOneShowAnim(int currentIndex);
  void OneByOneCloseAnim(int currentIndex);
  void OneByOneCloseToJumpAnim(int currentIndex);
  // Each waits the tween's duration, then runs afterPlay; none of them plays the tween.
  virtual void PlayShowAnimation(engine::Tween* anim, Callback afterPlay);
  virtual void PlayHideAnimation(engine::Tween* anim, Callback afterPlay);
  virtual void PalyAnimation(engine::Tween* anim, Callback afterPlay);

  // True while a close or a close-to-jump is under way (started, not yet finished).
  bool IsClosing() const { return closing_; }

  void Bind(engine::FieldBinder& binder) override;
  // Subclasses that override these call the base.
  void LateUpdate() override;
  // A shown dialog that is not closing is a back-key layer: the press stops at the top one.
  bool TakesBackKey() const override;
  // Hidden from outside in the middle of a close: that close is over (its routines were stopped).
  void OnDisable() override;

 protected:
  // False for panels and banners shown beside the dialogs (the game's bars, a drop-in banner): the back
  // key passes them to the dialog under them.
  virtual bool BlocksBackKey() const { return true; }

  // Hooks for the screens; empty here. FillContent runs first thing in Show, before the dialog is on
  // screen: a screen sets what it shows from the records there, so no frame draws it unfilled or stale.
  virtual void FillContent() {}
  virtual void BeforeShow() {}
  virtual void AfterShow() {}
  virtual void BeforeClose() {}
  virtual void AfterClose() {}

  static void RunOnce(Callback& callback);
  // Show after the visibility step, and the close after its before-close step.
  void ShowSteps(bool playAnim);
  void CloseSteps(bool playAnim);
  // Starts the after-show routine (its first step runs now).
  void StartAfterShow();
  // A close, or a close-to-jump, that comes while the dialog is still opening first runs the steps of
  // that show still due (the before-show hook, the after-show callback, the after-show hook), in order:
  // what a dialog grants once shown must not hang on the player waiting for its animation.
  void FinishPendingShow();
  // True when a float dialog that still exists is registered over this one (gone ones are dropped).
  bool HasFloatSon();
  // A new show, close or jump supersedes the pending steps of the previous one.
  int BeginRun() { return ++run_; }
  bool RunCurrent(int run) const { return run == run_; }

  bool closing_ = false;
  // The steps of the latest show not run yet; cleared as each runs, when a close finishes them, and
  // when the dialog is hidden from outside.
  bool beforeShowHookDue_ = false;
  bool afterShowStepDue_ = false;
  bool afterShowHookDue_ = false;

 private:
  friend class UIFloatDialog;

  engine::Routine BeforeShowRoutine(int run);
  engine::Routine AfterShowRoutine(int run);
  engine::Routine ShowTweenRoutine(int run, int index, float wait);
  engine::Routine CloseTweenRoutine(int run, int index, float wait);
  engine::Routine CloseToJumpTweenRoutine(int run, int index, float wait);
  engine::Routine WaitThen(float seconds, Callback afterPlay);

  int run_ = 0;
};

#include "game/ui/UIDialogCreate.h"

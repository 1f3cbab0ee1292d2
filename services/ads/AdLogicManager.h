// The services package's start sequence: its build settings, then the server gate, then the mediation
// core once the gate clears; and the consent dialog, which is shown when the gate's answer arrives (while
// the consent rules apply and it was never shown), before the adapters are made. Started by the game's
// ad bootstrap; a single-instance manager that lives for the run. Main thread.
#pragma once

#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "services/core/Singleton.h"

namespace VantorSDK {

class AdLogicManager : public Singleton<AdLogicManager> {
  ENGINE_COMPONENT(AdLogicManager, "VantorSDK.AdLogicManager")

 public:
  // Takes the canvas for dialogs and ad views (its root is kept across scene changes), reads the build
  // settings and asks the gate; the mediation core starts only after a clearing answer.
  void InitAds(engine::Node* canvas);
  // Shows the consent dialog under the canvas (the one given to InitAds when none) when the gate has
  // answered, blocks ads or reports the consent rules, and the dialog was never shown. While it is up,
  // the mediation core waits for the answer before making the adapters.
  void ShowGDPRDialog(engine::Node* canvas);

  // True while the app has a dialog open that the consent must not cover (the game's daily login gift):
  // the consent then waits for it to close, so one dialog shows at a time. Set by the app.
  std::function<bool()> consentWaitsFor;
  // A consent dialog is due but waits for the app's dialog; the ads wait for its answer meanwhile.
  bool ConsentWaiting() const { return waiting_; }

  engine::Ref<engine::Node> canvasGo;

 private:
  void OnCheckDogCompleted();
  engine::Routine ShowGDPRDialogLater(engine::Ref<engine::Node> canvas);
  bool waiting_ = false;
};

}  // namespace VantorSDK

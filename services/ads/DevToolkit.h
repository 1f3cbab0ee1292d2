// The developer panel: two toggles and a text input for the ad bootstrap's three test switches
// ("testAd", "testAdmobBidding", "testDeviceHash", plain values in the preference store, read at the
// next start), a commit button, and a clear button that deletes every saved key (all game progress with
// them) and asks the app to quit. Only a run started with `--developer` makes it (Show); one per canvas,
// from "Prefabs/DevToolkit". Main thread.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Node.h"

namespace VantorSDK {

class DevToolkit : public engine::Component {
  ENGINE_COMPONENT(DevToolkit, "VantorSDK.DevToolkit")

 public:
  static constexpr const char* kTestAd = "testAd";
  static constexpr const char* kTestAdmobBidding = "testAdmobBidding";
  static constexpr const char* kTestDeviceHash = "testDeviceHash";

  engine::Ref<engine::Node> btnCommit;
  engine::Ref<engine::Node> btnClear;
  engine::Ref<engine::Node> tgForTest;
  engine::Ref<engine::Node> tgAdmobBidding;
  engine::Ref<engine::Node> inputHash;  // carries a DevToolkitInput

  // The panel under canvas, made the first time and shown again afterwards; null (with an error line)
  // when there is no canvas or the template cannot be used.
  static DevToolkit* Show(engine::Node* canvas);

  void Bind(engine::FieldBinder& binder) override;
  // Wires the buttons and shows the stored switches.
  void Awake() override;
  // Keeps the panel over the screens and tips shown after it (they are made on top as they open).
  void LateUpdate() override;

  // Stores both toggles as 1 or 0 and the hash when it is not empty, then hides the panel.
  void CommitData();
  // Deletes every key of the preference store, saved at once, then asks the app to quit.
  void ClearCache();
};

}  // namespace VantorSDK

/*
 * Moves three test values between the preference store and the panel's widgets. Show finds the
 * panel under the canvas or builds it from the template; Awake fills the widgets from the store
 * and wires both buttons. A commit writes the widgets back and only hides the node, so a later
 * Show reuses it with its widgets as they were left.
 */
#include "services/ads/DevToolkit.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/platform/PhoneBridge.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "services/ads/DevToolkitInput.h"

namespace VantorSDK {
namespace {

constexpr const char* kTemplate = "Prefabs/DevToolkit";

// A toggle's "On" child is the graphic shown while it is on.
void ShowToggle(engine::Node* toggle, bool isOn) {
  if (!toggle || !toggle->toggle) return;
  engine::Node* on = toggle->Find("On");
  toggle->toggle->graphic = on;
  toggle->toggle->isOn = isOn;
  if (on) on->SetActive(isOn);
}

// A missing node, or one without a toggle, reads as off, so CommitData stores 0 for it.
bool IsOn(const engine::Ref<engine::Node>& toggle) {
  return toggle && toggle->toggle && toggle->toggle->isOn;
}

DevToolkitInput* InputOf(const engine::Ref<engine::Node>& node) {
  return node ? node->GetComponent<DevToolkitInput>() : nullptr;
}

}  // namespace

DevToolkit* DevToolkit::Show(engine::Node* canvas) {
  if (!canvas) {
    engine::Log::Error("[VantorSDK]:DevToolkit: no canvas to show the panel on");
    return nullptr;
  }
  std::vector<DevToolkit*> made;
  // CommitData leaves the panel inactive under the canvas, so the search has to reach inactive
  // nodes too, or a second panel would be made.
  canvas->GetComponentsInChildren<DevToolkit>(made, true);
  if (!made.empty()) {
    made.front()->node()->SetActive(true);
    made.front()->node()->SetAsLastSibling();
    return made.front();
  }
  // Registered here, not with the package's dialogs: without the developer switch no template can
  // make the panel.
  engine::ComponentRegistry::Register<DevToolkit>();
  // Both types must be registered before Instantiate, which makes the components the template
  // names.
  engine::ComponentRegistry::Register<DevToolkitInput>();
  engine::Node* node = engine::Template::Instantiate(kTemplate, canvas);
  DevToolkit* panel = node ? node->GetComponent<DevToolkit>() : nullptr;
  if (!panel) {
    engine::Log::Error(std::string("[VantorSDK]:DevToolkit: template '") + kTemplate + "' has no DevToolkit");
    // A node without the panel component is removed, so a failed Show leaves nothing on the
    // canvas.
    if (node) node->Destroy();
    return nullptr;
  }
  node->SetActive(true);
  return panel;
}

void DevToolkit::Bind(engine::FieldBinder& binder) {
  binder.Node("btnCommit", btnCommit);
  binder.Node("btnClear", btnClear);
  binder.Node("tgForTest", tgForTest);
  binder.Node("tgAdmobBidding", tgAdmobBidding);
  binder.Node("inputHash", inputHash);
}

void DevToolkit::Awake() {
  engine::Ref<DevToolkit> self(this);
  if (btnCommit && btnCommit->button) {
    btnCommit->button->onClick = [self] {
      if (self) self->CommitData();
    };
  }
  if (btnClear && btnClear->button) {
    btnClear->button->onClick = [self] {
      if (self) self->ClearCache();
    };
  }
  engine::Prefs& prefs = engine::PlayerPrefs::Get();
  // Just the value 1 counts as on; a key that was never stored reads 0 and shows as off.
  ShowToggle(tgForTest.get(), prefs.GetInt(kTestAd, 0) == 1);
  ShowToggle(tgAdmobBidding.get(), prefs.GetInt(kTestAdmobBidding, 0) == 1);
  // SetText filters and cuts the stored hash, and the next commit stores the text in that form.
  if (DevToolkitInput* input = InputOf(inputHash)) input->SetText(prefs.GetString(kTestDeviceHash, ""));
}

void DevToolkit::LateUpdate() {
  engine::Node* self = node();
  engine::Node* parent = self->parent();
  // The order is touched just when another child has come last. The list cannot be empty here,
  // since this node is in it.
  if (parent && parent->children().back().get() != self) self->SetAsLastSibling();
}

void DevToolkit::CommitData() {
  engine::Prefs& prefs = engine::PlayerPrefs::Get();
  prefs.SetInt(kTestAd, IsOn(tgForTest) ? 1 : 0);
  prefs.SetInt(kTestAdmobBidding, IsOn(tgAdmobBidding) ? 1 : 0);
  DevToolkitInput* input = InputOf(inputHash);
  // An empty input leaves the stored hash as it was, so emptying the field does not remove it.
  if (input && !input->text().empty()) prefs.SetString(kTestDeviceHash, input->text());
  prefs.Save();
  engine::Log::Info("[VantorSDK]:DevToolkit: test switches saved; they take effect at the next start");
  // The focus would outlive the hiding: without this the panel would come back with a caret and
  // take typed text at once.
  if (input) input->SetFocused(false);
  node()->SetActive(false);
}

void DevToolkit::ClearCache() {
  engine::Prefs& prefs = engine::PlayerPrefs::Get();
  prefs.DeleteAll();
  prefs.Save();
  engine::Log::Warning("[VantorSDK]:DevToolkit: every saved key deleted; quitting");
  engine::PhoneBridge::RequestQuit();
}

}  // namespace VantorSDK

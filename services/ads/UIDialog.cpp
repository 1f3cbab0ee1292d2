#include "services/ads/UIDialog.h"

#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "services/ads/UIGDPRConfirmDialog.h"
#include "services/ads/UIQuitWindow.h"
#include "services/ads/UITipRate.h"

namespace VantorSDK {

std::string UIDialog::OwnName(std::string_view typeName) {
  size_t dot = typeName.rfind('.');
  return std::string(dot == std::string_view::npos ? typeName : typeName.substr(dot + 1));
}

void UIDialog::RegisterComponents() {
  // The initialiser of a function-local static runs on the first call only, so later calls
  // register nothing.
  static const bool registered = [] {
    engine::ComponentRegistry::Register<UIDialog>();
    engine::ComponentRegistry::Register<UIGDPRConfirmDialog>();
    engine::ComponentRegistry::Register<UIQuitWindow>();
    engine::ComponentRegistry::Register<UITipRate>();
    return true;
  }();
  (void)registered;
}

engine::Node* UIDialog::Instantiate(engine::Node* parent, const std::string& name) {
  RegisterComponents();
  engine::Node* node = engine::Template::Instantiate("Prefabs/" + name, parent);
  if (!node) return nullptr;
  node->SetLocalPosition({0, 0, 0});
  node->localScale = {1, 1};
  node->rect.sizeDelta = {0, 0};
  return node;
}

void UIDialog::Discard(engine::Node* node, const char* typeName) {
  engine::Log::Error(std::string("[VantorSDK]:template '") + node->name + "' has no " + typeName);
  node->Destroy();
}

void UIDialog::Show() {
  // READY lasts until the node has been activated, so a Show made from a before-show hook is
  // ignored here. A visible dialog is back in IDLE, and showing it again reruns the hooks.
  if (state_ == READY) return;
  state_ = READY;
  UpdateState();
}

void UIDialog::Close() {
  if (state_ == WILL_CLOSE) return;
  state_ = WILL_CLOSE;
  UpdateState();
}

bool UIDialog::GetDialogActiveSelf() const {
  return node() && node()->activeSelf();
}

// With update false the new state waits for the next Update; with true its step runs inside this
// call.
void UIDialog::ChangeReadyState(ReadyState newState, bool update) {
  if (newState == state_) return;
  state_ = newState;
  if (update) UpdateState();
}

void UIDialog::UpdateState() {
  switch (state_) {
    case HIDDEN:
      if (node()) node()->SetActive(false);
      if (state_ != IDLE) state_ = IDLE;
      break;
    case WILL_CLOSE:
      if (beforeCloseCallback_) beforeCloseCallback_();
      BeforeClose();
      // The nested call hides the node and sets IDLE, so AfterClose no longer sees WILL_CLOSE.
      ChangeReadyState(HIDDEN, true);
      AfterClose();
      if (afterCloseCallback_) afterCloseCallback_();
      break;
    case READY:
      if (beforeShowCallback_) beforeShowCallback_();
      BeforeShow();
      if (node()) node()->SetActive(true);
      ChangeReadyState(IDLE, true);
      AfterShow();
      if (afterShowCallback_) afterShowCallback_();
      break;
    case IDLE:
      break;
  }
}

void UIDialog::Update() {
  if (state_ != IDLE) UpdateState();
}

void UIDialog::LateUpdate() {
  if (!engine::BackKeyLayer::IsFor(this)) return;
  if (engine::PlatformInfo::Kind() == engine::PlatformKind::android) OnBackKey();
}

}  // namespace VantorSDK

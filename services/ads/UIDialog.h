// The services package's own dialog base (separate from the game's dialog framework): a dialog made from
// a template "Prefabs/<name>", moved through the ready cycle IDLE -> READY (show) or WILL_CLOSE (close)
// -> HIDDEN -> IDLE with four hooks and four callbacks. A show or close runs to its end inside the call
// that asks for it; each frame, while the state is not IDLE, the dialog steps the cycle. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/BackKeyLayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace VantorSDK {

class UIDialog : public engine::Component, public engine::BackKeyLayer {
  ENGINE_COMPONENT(UIDialog, "VantorSDK.UIDialog")

 public:
  enum ReadyState : int32_t { IDLE = 0, READY = 1, WILL_CLOSE = 2, HIDDEN = 3 };
  using Callback = std::function<void()>;

  // Makes the dialog from "Prefabs/" + name (the class's own name when empty) under parent, with local
  // position zero, local scale one and no size offset from the parent. Null, with an error line, when the
  // template is missing or carries no T.
  template <class T>
  static T* Create(engine::Node* parent, const std::string& name = "") {
    engine::Node* node = Instantiate(parent, name.empty() ? OwnName(T::kTypeName) : name);
    if (!node) return nullptr;
    T* dialog = node->GetComponent<T>();
    if (!dialog) Discard(node, T::kTypeName);
    return dialog;
  }

  void Show();
  void Close();
  bool GetDialogActiveSelf() const;
  void ChangeReadyState(ReadyState newState, bool update);
  void UpdateState();

  ReadyState state() const { return state_; }

  const Callback& beforeShowCallback() const { return beforeShowCallback_; }
  const Callback& afterShowCallback() const { return afterShowCallback_; }
  const Callback& beforeCloseCallback() const { return beforeCloseCallback_; }
  const Callback& afterCloseCallback() const { return afterCloseCallback_; }
  void SetBeforeShowCallback(Callback cb) { beforeShowCallback_ = std::move(cb); }
  void SetAfterShowCallback(Callback cb) { afterShowCallback_ = std::move(cb); }
  void SetBeforeCloseCallback(Callback cb) { beforeCloseCallback_ = std::move(cb); }
  void SetAfterCloseCallback(Callback cb) { afterCloseCallback_ = std::move(cb); }

  void Update() override;
  // A shown dialog is a back-key layer over the game's: the press stops here, and on the phone
  // platform goes to OnBackKey.
  void LateUpdate() override;
  bool TakesBackKey() const override { return GetDialogActiveSelf() && state_ != WILL_CLOSE; }

  // "VantorSDK.UIQuitWindow" -> "UIQuitWindow".
  static std::string OwnName(std::string_view typeName);
  // Registers the package's dialog classes for templates (once; every Create does it).
  static void RegisterComponents();

 protected:
  virtual void BeforeShow() {}
  virtual void AfterShow() {}
  virtual void BeforeClose() {}
  virtual void AfterClose() {}
  // The back press on this dialog; none by default (the dialog waits for its buttons).
  virtual void OnBackKey() {}

 private:
  static engine::Node* Instantiate(engine::Node* parent, const std::string& name);
  static void Discard(engine::Node* node, const char* typeName);

  ReadyState state_ = IDLE;
  Callback beforeShowCallback_;
  Callback afterShowCallback_;
  Callback beforeCloseCallback_;
  Callback afterCloseCallback_;
};

}  // namespace VantorSDK

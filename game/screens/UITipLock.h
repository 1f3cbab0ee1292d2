// A lock notice for the rotate mode ("You need N stars more ..."); no flow opens it. An ordinary
// dialog held by the screen controller. Main thread.
#pragma once

#include "game/ui/UIDialog.h"

class UITipLock : public UIDialog {
  ENGINE_COMPONENT(UITipLock, "UITipLock")

 public:
  engine::Ref<engine::Node> mDesc;

  void Bind(engine::FieldBinder& binder) override;

 protected:
  void BeforeShow() override;
  bool OnUIEvent(std::string_view name) override;
};

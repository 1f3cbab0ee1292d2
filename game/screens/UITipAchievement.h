// The achievement tip: a quest's title and what collecting it gives. An ordinary dialog held by the
// screen controller (ShowTipAchievement shows it, then sets its content). Main thread.
#pragma once

#include <string>
#include <string_view>

#include "game/ui/UIDialog.h"

class UITipAchievement : public UIDialog {
  ENGINE_COMPONENT(UITipAchievement, "UITipAchievement")

 public:
  engine::Ref<engine::Node> mTitle, mDesc;

  void SetContent(const std::string& title, const std::string& desc);

  void Bind(engine::FieldBinder& binder) override;

 protected:
  bool OnUIEvent(std::string_view name) override;
};

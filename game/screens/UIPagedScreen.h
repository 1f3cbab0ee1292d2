// What the mode and level screens share: the star count, the paged card list, the options button and
// the back key that closes the screen while it is the only dialog shown. Base of UIMenu and UILevel.
// Main thread.
#pragma once

#include <string_view>

#include "game/ui/UIDialog.h"

class UIScrollRectController;

class UIPagedScreen : public UIDialog {
 public:
  engine::Ref<engine::Node> mStarNum;
  engine::Ref<UIScrollRectController> mScrollController;

  void Option();
  void UpdateStarNum();
  void DoClose() override;

  void Bind(engine::FieldBinder& binder) override;

 protected:
  bool OnUIEvent(std::string_view name) override;
};

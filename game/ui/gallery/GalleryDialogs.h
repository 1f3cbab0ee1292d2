// The developer gallery's dialogs (templates resources/Prefabs/UIGallery*.json): a menu screen, an
// ordinary tip, a float tip that can jump to the pages, and a screen with a paged list of three pages.
// They exist to show the framework at work; the game does not use them. Main thread only.
#pragma once

#include <string_view>

#include "engine/scene/Object.h"
#include "game/ui/UIDialog.h"
#include "game/ui/UIFloatDialog.h"
#include "game/ui/UIScrollRectController.h"

class UIGallery : public UIDialog {
  ENGINE_COMPONENT(UIGallery, "UIGallery")

 public:
  bool OnUIEvent(std::string_view name) override;

 private:
  engine::Ref<UIFloatDialog> float_;
};

class UIGalleryTip : public UIDialog {
  ENGINE_COMPONENT(UIGalleryTip, "UIGalleryTip")

 public:
  bool OnUIEvent(std::string_view name) override;
};

class UIGalleryFloat : public UIFloatDialog {
  ENGINE_COMPONENT(UIGalleryFloat, "UIGalleryFloat")

 public:
  bool OnUIEvent(std::string_view name) override;
};

class UIGalleryPages : public UIDialog {
  ENGINE_COMPONENT(UIGalleryPages, "UIGalleryPages")

 public:
  engine::Ref<UIScrollRectController> pager;

  void Bind(engine::FieldBinder& binder) override;
  bool OnUIEvent(std::string_view name) override;

 protected:
  void BeforeShow() override;
};

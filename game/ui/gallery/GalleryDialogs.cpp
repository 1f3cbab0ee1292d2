/*
 * Turns the UI event names of the gallery's dialogs into show, close and jump actions. Dialogs
 * find each other by type in the loaded scenes, except the float, which the menu creates on demand
 * and keeps by reference. A handler returns true for a name it knows, even when the dialog it
 * looked for is absent.
 */
#include "game/ui/gallery/GalleryDialogs.h"

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Runtime.h"

namespace {
template <class T>
T* Find() {
  return engine::Runtime::Current().scenes().FindObjectOfType<T>(true);
}
}  // namespace

bool UIGallery::OnUIEvent(std::string_view name) {
  if (name == "OnOpenTip") {
    if (auto* tip = Find<UIGalleryTip>()) tip->Show(true);
    return true;
  }
  if (name == "OnOpenFloat") {
    // One float at a time: a new one only once the old reference reads as absent.
    if (!float_) float_ = UIDialog::Create<UIGalleryFloat>(node()->parent(), "UIGalleryFloat");
    if (float_) float_->Show(true);
    return true;
  }
  if (name == "OnOpenPages") {
    if (auto* pages = Find<UIGalleryPages>()) {
      SetSonDialog(pages);
      Close(true);
    }
    return true;
  }
  return false;
}

bool UIGalleryTip::OnUIEvent(std::string_view name) {
  if (name != "OnClose") return false;
  Close(true);
  return true;
}

bool UIGalleryFloat::OnUIEvent(std::string_view name) {
  if (name == "OnClose") {
    Close(true);
    return true;
  }
  if (name == "OnJump") {
    if (auto* pages = Find<UIGalleryPages>()) {
      // The float's parent is handed on before the jump; without one, the pages keep the parent
      // they had.
      if (floatParentDialog) pages->parentDialog = floatParentDialog;
      JumpTo(pages);
    }
    return true;
  }
  return false;
}

void UIGalleryPages::Bind(engine::FieldBinder& binder) {
  UIDialog::Bind(binder);
  binder.Component("pager", pager);
}

void UIGalleryPages::BeforeShow() {
  // Bind fills the pager; without it the dialog still shows, and otherwise each showing starts at
  // index 0 of three pages.
  if (!pager) return;
  pager->SetPageNum(3);
  pager->MoveToPageIndex(0);
}

bool UIGalleryPages::OnUIEvent(std::string_view name) {
  if (name != "OnClose") return false;
  Close(true);
  return true;
}

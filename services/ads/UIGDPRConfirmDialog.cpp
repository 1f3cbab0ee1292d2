/*
 * Wires the two consent buttons in Awake and turns a click into a stored choice followed by Close.
 * The inherited cycle then calls AfterClose, which destroys the node.
 */
#include "services/ads/UIGDPRConfirmDialog.h"

#include "services/ads/DataGDPRConfirm.h"

namespace VantorSDK {

void UIGDPRConfirmDialog::Bind(engine::FieldBinder& binder) {
  binder.Node("mDisagreeBtn", mDisagreeBtn);
  binder.Node("mAgreeBtn", mAgreeBtn);
}

void UIGDPRConfirmDialog::Awake() {
  engine::Ref<UIGDPRConfirmDialog> self(this);
  if (mDisagreeBtn && mDisagreeBtn->button) {
    // The handler holds a Ref and tests it, so a click after the dialog is gone does nothing.
    mDisagreeBtn->button->onClick = [self] {
      if (self) self->ClickDisagree();
    };
  }
  if (mAgreeBtn && mAgreeBtn->button) {
    mAgreeBtn->button->onClick = [self] {
      if (self) self->ClickAgree();
    };
  }
}

void UIGDPRConfirmDialog::ClickAgree() {
  // The choice is stored before Close, because closing leads to the node being destroyed. Without
  // a DataGDPRConfirm instance the dialog still closes, with nothing stored.
  if (auto* data = DataGDPRConfirm::Instance()) data->SetGDPRAgreeState(true);
  if (state() != WILL_CLOSE) Close();
}

void UIGDPRConfirmDialog::ClickDisagree() {
  if (auto* data = DataGDPRConfirm::Instance()) data->SetGDPRAgreeState(false);
  if (state() != WILL_CLOSE) Close();
}

void UIGDPRConfirmDialog::AfterShow() {
  if (auto* data = DataGDPRConfirm::Instance()) data->SetGDPRFirstShow(false);
}

void UIGDPRConfirmDialog::AfterClose() {
  if (node()) node()->Destroy();
}

}  // namespace VantorSDK

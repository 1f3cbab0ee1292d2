/*
 * Wires both answer buttons to one handler that stores the choice and closes the dialog, whose
 * node is destroyed after closing.
 */
#include "game/screens/UIGDPRConfirmDialog.h"

#include "engine/scene/FieldBinder.h"
#include "game/progress/DataGDPRConfirm.h"

void UIGDPRConfirmDialog::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mDisagreeBtn", mDisagreeBtn);
  b.Node("mAgreeBtn", mAgreeBtn);
}

void UIGDPRConfirmDialog::Awake() {
  UIDialog::Awake();
  if (engine::Node* n = mDisagreeBtn.get(); n && n->button) n->button->onClick = [this] { Answer(false); };
  if (engine::Node* n = mAgreeBtn.get(); n && n->button) n->button->onClick = [this] { Answer(true); };
}

void UIGDPRConfirmDialog::Answer(bool agree) {
  if (DataGDPRConfirm* consent = DataGDPRConfirm::Instance()) consent->SetGDPRAgreeState(agree);
  Close(true);
}

void UIGDPRConfirmDialog::AfterShow() {
  // Set on showing, not on answering, so the dialog counts as shown even if it closes without a
  // choice.
  if (DataGDPRConfirm* consent = DataGDPRConfirm::Instance()) consent->SetGDPRFirstShow(false);
}

void UIGDPRConfirmDialog::AfterClose() {
  node()->Destroy();
}

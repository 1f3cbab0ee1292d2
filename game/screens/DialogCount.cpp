/*
 * Climbs to the topmost parent and gathers the dialogs beneath it, so every node of one tree gets
 * the same answer; a null start gives an empty list and a count of 0.
 */
#include "game/screens/DialogCount.h"

#include "engine/scene/Node.h"
#include "game/ui/UIDialog.h"

engine::Node* DialogCount::RootOf(engine::Node* from) {
  engine::Node* n = from;
  while (n && n->parent()) n = n->parent();
  return n;
}

std::vector<UIDialog*> DialogCount::Visible(engine::Node* from) {
  std::vector<UIDialog*> out;
  if (engine::Node* root = RootOf(from)) root->GetComponentsInChildren<UIDialog>(out);
  return out;
}

int DialogCount::CountVisible(engine::Node* from) {
  return static_cast<int>(Visible(from).size());
}

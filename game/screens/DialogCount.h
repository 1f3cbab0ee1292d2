// Counts the dialogs visible under the root canvas of a node: the screens' back keys act only when their
// screen is the one visible dialog. Stateless; main thread.
#pragma once

#include <vector>

namespace engine {
class Node;
}
class UIDialog;

class DialogCount {
 public:
  // The root node above `from` (the canvas).
  static engine::Node* RootOf(engine::Node* from);
  // Dialogs active in the hierarchy under the root of `from`, in tree order.
  static std::vector<UIDialog*> Visible(engine::Node* from);
  static int CountVisible(engine::Node* from);
};

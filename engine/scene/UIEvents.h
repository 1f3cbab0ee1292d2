// What a tap on a widget does: a button runs its click (code-set callback first, else its handler name
// sent up the parents to the first component that takes it); a toggle flips and reports. The front-end's
// pointer dispatch and the script runner both come here. Main thread only.
#pragma once

#include <string>

namespace engine {

class Node;

class UIEvents {
 public:
  // False, with the reason, when the node has no interactable button or toggle.
  static bool Click(Node* node, std::string* error = nullptr);
  // Sends an event name to the nearest component, from the node up its parents, that handles it.
  static bool SendUp(Node* node, const std::string& name);
  static void SetToggle(Node* node, bool isOn);
};

}  // namespace engine

// Copies of a node subtree for views that make their pages, titles and toggles from a sample: names,
// rectangles, scale, rotation, alpha, activity and widgets are copied (references inside widgets that
// point into the subtree are moved to the copy); components are not. Main thread.
#pragma once

namespace engine {
class Node;
}

class NodeCopy {
 public:
  // The copy, as the last child of parent; null when either is null.
  static engine::Node* Clone(const engine::Node* source, engine::Node* parent);
};

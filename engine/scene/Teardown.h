// Runs the leaving hooks (OnDisable, OnDestroy) of a subtree and stops its routines, before deletion.
#pragma once

namespace engine {
class Node;
void TeardownNode(Node* node);
}  // namespace engine

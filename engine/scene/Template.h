// Resource templates (prefabs): JSON trees of nodes with widgets, components and bound fields, stored as
// `resources/Prefabs/<Name>.json` (schema in resources/Prefabs/README.md). Instancing builds the tree
// detached, binds every component's fields, attaches it under the parent and then wakes it (Awake,
// OnEnable). Parsed templates are cached. Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Node;

class Template {
 public:
  // Instances the template at a resource path ("Prefabs/UIHome") under parent (null: a root of the active
  // scene). Null, with an error line, when the template is missing or malformed.
  static Node* Instantiate(const std::string& path, Node* parent);
  // Same, from JSON given in code (tests, tools); `name` is used in diagnostics.
  static Node* InstantiateJson(const nlohmann::json& json, const std::string& name, Node* parent);
  // Drops cached templates (after files changed).
  static void ClearCache();
};

}  // namespace engine

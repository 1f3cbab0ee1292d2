// Binds a component's serialized fields from its template entry: values (numbers, text, vectors,
// colours) and references to nodes and components given as paths relative to the component's node
// ("Panel/BtnPlay", "../Sibling", "Panel@Tween#1" for the second tween on Panel). Used during template
// instancing, before Awake. A missing path or a wrong value logs an error naming the template.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace engine {

class FieldBinder {
 public:
  FieldBinder(const nlohmann::json& fields, Node* self, std::string templateName)
      : fields_(fields), self_(self), templateName_(std::move(templateName)) {}

  bool Has(const char* name) const { return fields_.is_object() && fields_.contains(name); }

  // Values; the field keeps its value when the entry is absent or of the wrong kind.
  void Value(const char* name, int& v);
  void Value(const char* name, float& v);
  void Value(const char* name, bool& v);
  void Value(const char* name, std::string& v);
  void Value(const char* name, Vec2& v);
  void Value(const char* name, Vec3& v);
  void Value(const char* name, Color& v);
  void Value(const char* name, std::vector<std::string>& v);
  void Value(const char* name, std::vector<int>& v);

  // References.
  void Node(const char* name, Ref<engine::Node>& v);
  void Node(const char* name, engine::Node*& v);
  void Nodes(const char* name, std::vector<Ref<engine::Node>>& v);
  template <class T>
  void Component(const char* name, Ref<T>& v) {
    if (!Has(name)) return;
    v = Ref<T>(ResolveComponent<T>(fields_[name], name));
  }
  // A list of component references; a null entry stays an empty reference (lists may hold gaps).
  template <class T>
  void Components(const char* name, std::vector<Ref<T>>& v) {
    if (!Has(name)) return;
    const auto& list = fields_[name];
    if (!list.is_array()) return Error(name, "is not a list");
    v.clear();
    for (const auto& entry : list)
      v.push_back(entry.is_null() ? Ref<T>() : Ref<T>(ResolveComponent<T>(entry, name)));
  }

  engine::Node* self() const { return self_; }
  const nlohmann::json& fields() const { return fields_; }

 private:
  // "path" or "path@Class" or "path@Class#n"; returns the node and fills the class filter and index.
  engine::Node* ResolvePath(const std::string& ref, std::string* className, int* index, const char* field);
  template <class T>
  T* ResolveComponent(const nlohmann::json& entry, const char* field) {
    if (!entry.is_string()) {
      Error(field, "is not a path");
      return nullptr;
    }
    std::string className;
    int index = 0;
    engine::Node* n = ResolvePath(entry.get<std::string>(), &className, &index, field);
    if (!n) return nullptr;
    int seen = 0;
    for (auto& c : n->components()) {
      T* t = dynamic_cast<T*>(c.get());
      if (!t || (!className.empty() && className != c->TypeName())) continue;
      if (seen++ == index) return t;
    }
    Error(field, "no matching component at '" + entry.get<std::string>() + "'");
    return nullptr;
  }
  void Error(const char* field, const std::string& what);

  const nlohmann::json& fields_;
  engine::Node* self_;
  std::string templateName_;
};

}  // namespace engine

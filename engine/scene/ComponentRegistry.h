// Component classes by type name, so templates can name the component to attach. Each layer registers
// its classes once at start (explicit calls: static registrars would be dropped from static libraries).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void Register() {
    Add(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  static void Add(const std::string& name, Factory factory);
  // Null when the name is unknown.
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);
};

}  // namespace engine

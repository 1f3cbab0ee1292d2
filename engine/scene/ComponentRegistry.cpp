#include "engine/scene/ComponentRegistry.h"

#include "engine/scene/Tween.h"

namespace engine {
namespace {
std::map<std::string, ComponentRegistry::Factory>& Table() {
  static std::map<std::string, ComponentRegistry::Factory> table = [] {
    std::map<std::string, ComponentRegistry::Factory> t;
    t[Tween::kTypeName] = [] { return std::make_unique<Tween>(); };
    t[BezierMove::kTypeName] = [] { return std::make_unique<BezierMove>(); };
    return t;
  }();
  return table;
}
}  // namespace

void ComponentRegistry::Add(const std::string& name, Factory factory) {
  // Registering a name again replaces its factory, the built-in ones included.
  Table()[name] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) {
  return Table().count(name) > 0;
}

}  // namespace engine

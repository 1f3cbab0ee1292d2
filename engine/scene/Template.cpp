/*
 * Turns a JSON template into a live node tree in two passes. Builder walks the JSON, making nodes,
 * widgets and components detached from any scene and queuing a bind for each component; Finish
 * then runs the binds, hands the tree to its parent or the active scene, and wakes it. An entry
 * may name another template, whose tree is built first and then overridden. Parsed JSON is shared
 * by pointer between the cache and the queued binds, so clearing the cache does not free it under
 * them.
 */
#include "engine/scene/Template.h"

#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Keyed by the resource path as asked for; values are const because one parsed tree serves every
// instance made from it.
std::map<std::string, std::shared_ptr<const json>>& Cache() {
  static std::map<std::string, std::shared_ptr<const json>> cache;
  return cache;
}

// Failures are logged but not cached, so a later call looks for the file again.
std::shared_ptr<const json> LoadTemplate(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto file = Resources::FileFor(path, ".json");
  std::ifstream in(file);
  if (file.empty() || !in) {
    Log::Error("template not found: '" + path + "'");
    return nullptr;
  }
  // The false turns exceptions off: bad text comes back as a discarded value, tested next, instead
  // of a throw.
  json parsed = json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Error("template '" + path + "' is not valid JSON");
    return nullptr;
  }
  auto shared = std::make_shared<const json>(std::move(parsed));
  cache[path] = shared;
  return shared;
}

// A component waiting for its fields. The raw pointers hold because the tree under construction
// owns the nodes and components, and Finish still has that tree when it binds.
struct PendingBind {
  Component* component;
  const json* fields;
  Node* node;
  std::string templateName;
  std::shared_ptr<const json> keepAlive;  // the template JSON the fields point into
};

// State of one instancing call; a fresh Builder starts with no binds and depth 0. The depth counts
// templates nested in templates, not plain children.
struct Builder {
  std::vector<PendingBind> binds;
  int depth = 0;

  void Error(const std::string& tpl, const std::string& what) { Log::Error("template " + tpl + ": " + what); }

  // Anything but an array starting with two numbers gives the fallback, without a log line;
  // callers pass the current value, so a malformed entry changes nothing.
  Vec2 ReadVec2(const json& j, Vec2 fallback) {
    if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number())
      return {j[0].get<float>(), j[1].get<float>()};
    return fallback;
  }
  Vec3 ReadVec3(const json& j, Vec3 fallback) {
    if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) {
      // A missing or non-numeric z becomes 0 rather than the fallback's z: [10, 20] over (1, 2, 5)
      // gives (10, 20, 0).
      float z = j.size() >= 3 && j[2].is_number() ? j[2].get<float>() : 0;
      return {j[0].get<float>(), j[1].get<float>(), z};
    }
    return fallback;
  }
  Color ReadColor(const json& j, Color fallback, const std::string& tpl) {
    Color c = fallback;
    if (j.is_string() && Color::FromHex(j.get<std::string>().c_str(), c)) return c;
    Error(tpl, "bad colour " + j.dump());
    // Returns fallback, not c, which FromHex was given to write into.
    return fallback;
  }
  // Writes out only when the key is present and converts to T; otherwise out keeps its value,
  // which is what lets an entry override just some properties.
  template <class T>
  void Get(const json& j, const char* key, T& out) {
    if (!j.contains(key)) return;
    try {
      out = j[key].get<T>();
    } catch (const std::exception&) {
    }
  }

  void ApplyNodeProps(Node* n, const json& j, const std::string& tpl) {
    Get(j, "name", n->name);
    if (j.contains("active") && j["active"].is_boolean()) n->SetActive(j["active"].get<bool>());
    if (j.contains("rect") && j["rect"].is_object()) {
      // Later keys win: anchor replaces anchorMin and anchorMax, and stretch replaces those and
      // zeroes the size before size is read. So stretch with size [-20, -20] ends with anchors (0,
      // 0) to (1, 1) and sizeDelta (-20, -20).
      const json& r = j["rect"];
      if (r.contains("anchorMin")) n->rect.anchorMin = ReadVec2(r["anchorMin"], n->rect.anchorMin);
      if (r.contains("anchorMax")) n->rect.anchorMax = ReadVec2(r["anchorMax"], n->rect.anchorMax);
      if (r.contains("anchor"))
        n->rect.anchorMin = n->rect.anchorMax = ReadVec2(r["anchor"], n->rect.anchorMin);
      if (r.contains("stretch") && r["stretch"] == true) {
        n->rect.anchorMin = {0, 0};
        n->rect.anchorMax = {1, 1};
        n->rect.sizeDelta = {0, 0};
      }
      if (r.contains("pos")) n->rect.anchoredPosition = ReadVec3(r["pos"], n->rect.anchoredPosition);
      if (r.contains("size")) n->rect.sizeDelta = ReadVec2(r["size"], n->rect.sizeDelta);
      if (r.contains("pivot")) n->rect.pivot = ReadVec2(r["pivot"], n->rect.pivot);
    }
    if (j.contains("scale")) n->localScale = ReadVec2(j["scale"], n->localScale);
    Get(j, "rotation", n->rotationZ);
    Get(j, "alpha", n->alpha);
  }

  void ApplyWidgets(Node* n, const json& j, const std::string& tpl) {
    if (j.contains("image") && j["image"].is_object()) {
      const json& w = j["image"];
      // Created only when absent, so an entry laid over a nested template changes just the keys it
      // gives; the other widgets follow the same rule.
      if (!n->image) n->image.emplace();
      if (w.contains("color")) n->image->color = ReadColor(w["color"], n->image->color, tpl);
      if (w.contains("gradientTop"))
        n->image->gradientTop = ReadColor(w["gradientTop"], n->image->gradientTop, tpl);
      Get(w, "sprite", n->image->sprite);
      Get(w, "overlay", n->image->overlay);
      Get(w, "radius", n->image->cornerRadius);
      Get(w, "raycast", n->image->raycastTarget);
      Get(w, "preserveAspect", n->image->preserveAspect);
    }
    if (j.contains("text") && j["text"].is_object()) {
      const json& w = j["text"];
      if (!n->text) n->text.emplace();
      Get(w, "text", n->text->text);
      Get(w, "size", n->text->fontSize);
      if (w.contains("color")) n->text->color = ReadColor(w["color"], n->text->color, tpl);
      Get(w, "wrap", n->text->wrap);
      Get(w, "bold", n->text->bold);
      Get(w, "lineSpacing", n->text->lineSpacing);
      if (w.contains("align") && w["align"].is_string()) {
        static const std::map<std::string, TextAlign> aligns = {
            {"upperleft", TextAlign::UpperLeft},   {"upper", TextAlign::Upper},
            {"upperright", TextAlign::UpperRight}, {"left", TextAlign::Left},
            {"center", TextAlign::Center},         {"right", TextAlign::Right},
            {"lowerleft", TextAlign::LowerLeft},   {"lower", TextAlign::Lower},
            {"lowerright", TextAlign::LowerRight}};
        auto it = aligns.find(w["align"].get<std::string>());
        // An unknown name is logged and leaves the alignment as it was.
        if (it != aligns.end())
          n->text->align = it->second;
        else
          Error(tpl, "unknown text alignment " + w["align"].dump());
      }
    }
    if (j.contains("button") && j["button"].is_object()) {
      if (!n->button) n->button.emplace();
      Get(j["button"], "handler", n->button->handler);
      Get(j["button"], "interactable", n->button->interactable);
      // A button takes pointer input through its image, so one without an image gets a clear one.
      // The flag is forced after the image block was read, so "raycast": false there does not hold
      // for a button. Toggles and scrolls do the same.
      if (!n->image) n->image.emplace().color = Color::Clear();
      n->image->raycastTarget = true;
    }
    if (j.contains("toggle") && j["toggle"].is_object()) {
      if (!n->toggle) n->toggle.emplace();
      Get(j["toggle"], "isOn", n->toggle->isOn);
      Get(j["toggle"], "handler", n->toggle->handler);
      Get(j["toggle"], "group", n->toggle->group);
      if (!n->image) n->image.emplace().color = Color::Clear();
      n->image->raycastTarget = true;
    }
    if (j.contains("scroll") && j["scroll"].is_object()) {
      const json& w = j["scroll"];
      if (!n->scrollRect) n->scrollRect.emplace();
      Get(w, "horizontal", n->scrollRect->horizontal);
      Get(w, "vertical", n->scrollRect->vertical);
      Get(w, "inertia", n->scrollRect->inertia);
      Get(w, "elastic", n->scrollRect->elastic);
      Get(w, "decelerationRate", n->scrollRect->decelerationRate);
      if (!n->image) n->image.emplace().color = Color::Clear();
      n->image->raycastTarget = true;
    }
    if (j.contains("grid") && j["grid"].is_object()) {
      const json& w = j["grid"];
      if (!n->grid) n->grid.emplace();
      if (w.contains("cell")) n->grid->cellSize = ReadVec2(w["cell"], n->grid->cellSize);
      if (w.contains("spacing")) n->grid->spacing = ReadVec2(w["spacing"], n->grid->spacing);
      if (w.contains("padding")) n->grid->padding = ReadVec2(w["padding"], n->grid->padding);
      Get(w, "columns", n->grid->constraintCount);
      Get(w, "horizontal", n->grid->horizontal);
    }
    if (j.contains("fill") && j["fill"].is_object()) {
      const json& w = j["fill"];
      if (!n->fill) n->fill.emplace();
      Get(w, "amount", n->fill->amount);
      if (w.contains("color")) n->fill->color = ReadColor(w["color"], n->fill->color, tpl);
      if (w.contains("background"))
        n->fill->background = ReadColor(w["background"], n->fill->background, tpl);
      Get(w, "horizontal", n->fill->horizontal);
      Get(w, "radius", n->fill->cornerRadius);
    }
    if (j.contains("particles") && j["particles"].is_object()) {
      const json& w = j["particles"];
      if (!n->particles) n->particles.emplace();
      if (w.contains("color")) n->particles->color = ReadColor(w["color"], n->particles->color, tpl);
      Get(w, "rate", n->particles->rate);
      Get(w, "lifetime", n->particles->lifetime);
      Get(w, "size", n->particles->size);
      Get(w, "speed", n->particles->speed);
      Get(w, "emitting", n->particles->emitting);
      Get(w, "sprite", n->particles->sprite);
    }
  }

  // Builds one node (and its subtree) detached from any scene.
  std::unique_ptr<Node> Build(const json& j, const std::string& tpl,
                              const std::shared_ptr<const json>& root) {
    // Each null return in Build comes before this node queues a bind, so a dropped node never
    // leaves a bind pointing at it.
    if (!j.is_object()) {
      Error(tpl, "a node entry is not an object");
      return nullptr;
    }
    std::unique_ptr<Node> n;
    if (j.contains("template") && j["template"].is_string()) {
      // A nested template: its own tree, then this entry's overrides.
      std::string nested = j["template"].get<std::string>();
      // A bare name such as "Card" means "Prefabs/Card"; a name with a slash is used as it is.
      if (nested.find('/') == std::string::npos) nested = "Prefabs/" + nested;
      // Stops a template that contains itself: nesting from depth 0 to 16 passes, so the
      // eighteenth nested level is refused.
      if (depth > 16) {
        Error(tpl, "templates nest too deep at '" + nested + "'");
        return nullptr;
      }
      auto sub = LoadTemplate(nested);
      if (!sub) return nullptr;
      ++depth;
      // Passing sub as the root makes binds queued inside hold the nested JSON, and passing its
      // name makes errors point at the nested template.
      n = Build(*sub, nested, sub);
      --depth;
      if (!n) return nullptr;
    } else {
      n = std::make_unique<Node>("Node");
    }
    // Over a nested template these act as overrides, while the children and components below are
    // added to those it already brought.
    ApplyNodeProps(n.get(), j, tpl);
    ApplyWidgets(n.get(), j, tpl);
    if (j.contains("children") && j["children"].is_array()) {
      for (const json& c : j["children"]) {
        // A child that fails is left out and its siblings are still built.
        if (auto child = Build(c, tpl, root)) n->AdoptChild(std::move(child));
      }
    }
    if (j.contains("components") && j["components"].is_array()) {
      for (const json& c : j["components"]) {
        std::string cls = c.is_object() && c.contains("class") && c["class"].is_string()
                              ? c["class"].get<std::string>()
                              : "";
        auto component = ComponentRegistry::Create(cls);
        if (!component) {
          Error(tpl, "unknown component class '" + cls + "' on '" + n->name + "'");
          continue;
        }
        Component* raw = component.get();
        n->AttachComponent(std::move(component));  // detached: no Awake yet
        // Static because the queued bind keeps a pointer to it after this call returns.
        static const json emptyFields = json::object();
        const json* fields = c.contains("fields") ? &c["fields"] : &emptyFields;
        // Children were built above, so their binds run before this node's, and a nested
        // template's run before those of the entry that uses it.
        binds.push_back(PendingBind{raw, fields, n.get(), tpl, root});
        // Only a literal false acts, and it is set before Finish wakes the tree.
        if (c.contains("enabled") && c["enabled"] == false) raw->SetEnabled(false);
      }
    }
    return n;
  }
};

// Takes over the tree and returns a plain pointer to its root, by then owned by the parent or
// scene. With neither, the tree is destroyed on return and the result is null.
Node* Finish(std::unique_ptr<Node> root, Builder& builder, Node* parent) {
  Node* raw = root.get();
  // Binding waits for the whole tree, so nodes built after a component already exist, and it
  // precedes RunAwake, so Awake finds the fields bound.
  for (auto& b : builder.binds) {
    FieldBinder binder(*b.fields, b.node, b.templateName);
    b.component->Bind(binder);
  }
  Runtime* rt = Runtime::CurrentOrNull();
  // A given parent wins and needs no running scene.
  if (parent) {
    parent->AdoptChild(std::move(root));
  } else if (rt) {
    rt->scenes().active().AdoptRoot(std::move(root));
  } else {
    Log::Error("template instanced without a parent or a running scene");
    return nullptr;
  }
  // The root pointer was moved from, hence raw; waking comes last so that hooks find the tree in
  // its final place.
  raw->RunAwake();
  return raw;
}

}  // namespace

Node* Template::Instantiate(const std::string& path, Node* parent) {
  auto tpl = LoadTemplate(path);
  if (!tpl) return nullptr;
  Builder builder;
  auto root = builder.Build(*tpl, path, tpl);
  if (!root) return nullptr;
  return Finish(std::move(root), builder, parent);
}

Node* Template::InstantiateJson(const nlohmann::json& j, const std::string& name, Node* parent) {
  // Copied to shared storage because the binds point into it; it never enters the cache, though
  // templates it nests do.
  auto shared = std::make_shared<const json>(j);
  Builder builder;
  auto root = builder.Build(*shared, name, shared);
  if (!root) return nullptr;
  return Finish(std::move(root), builder, parent);
}

// An instancing in progress is unaffected, since it holds its own shared pointers.
void Template::ClearCache() {
  Cache().clear();
}

}  // namespace engine

/*
 * Copies the JSON fields of a template entry into a component's members. The Value overloads check
 * the JSON kind before reading, because get would throw on a mismatch such as text for a number.
 * References go through ResolvePath, which turns a relative path into a node. A failure is logged
 * and binding goes on, so one pass can report several bad fields.
 */
#include "engine/scene/FieldBinder.h"

#include "engine/log/Log.h"

namespace engine {

void FieldBinder::Error(const char* field, const std::string& what) {
  Log::Error("template " + templateName_ + ": field '" + field + "' of '" + (self_ ? self_->name : "?") +
             "' " + what);
}

void FieldBinder::Value(const char* name, int& v) {
  if (!Has(name)) return;
  // A number written with a fraction, 2.0 included, is refused; get would cut 2.5 to 2 silently.
  if (fields_[name].is_number_integer())
    v = fields_[name].get<int>();
  else
    Error(name, "is not an integer");
}
void FieldBinder::Value(const char* name, float& v) {
  if (!Has(name)) return;
  if (fields_[name].is_number())
    v = fields_[name].get<float>();
  else
    Error(name, "is not a number");
}
void FieldBinder::Value(const char* name, bool& v) {
  if (!Has(name)) return;
  if (fields_[name].is_boolean())
    v = fields_[name].get<bool>();
  else
    Error(name, "is not true or false");
}
void FieldBinder::Value(const char* name, std::string& v) {
  if (!Has(name)) return;
  if (fields_[name].is_string())
    v = fields_[name].get<std::string>();
  else
    Error(name, "is not a text");
}

// Slots past the end of a shorter array stay as they were. On false some slots may already be
// overwritten, so callers pass a copy of the value and store it only on true.
static bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

void FieldBinder::Value(const char* name, Vec2& v) {
  if (!Has(name)) return;
  float f[2] = {v.x, v.y};
  if (ReadFloats(fields_[name], f, 2, 2))
    v = {f[0], f[1]};
  else
    Error(name, "is not [x, y]");
}
void FieldBinder::Value(const char* name, Vec3& v) {
  if (!Has(name)) return;
  float f[3] = {v.x, v.y, v.z};
  // One or two numbers are enough: [5] on a value of (1, 2, 3) gives (5, 2, 3).
  if (ReadFloats(fields_[name], f, 1, 3))
    v = {f[0], f[1], f[2]};
  else
    Error(name, "is not [x, y, z]");
}
void FieldBinder::Value(const char* name, Color& v) {
  if (!Has(name)) return;
  const auto& j = fields_[name];
  if (!j.is_string() || !Color::FromHex(j.get<std::string>().c_str(), v))
    Error(name, "is not a colour \"#rrggbb[aa]\"");
}
void FieldBinder::Value(const char* name, std::vector<std::string>& v) {
  if (!Has(name)) return;
  const auto& j = fields_[name];
  if (!j.is_array()) return Error(name, "is not a list");
  v.clear();
  for (const auto& e : j) {
    // A bad entry is dropped and later ones move up: ["a", 1, "b"] leaves two texts.
    if (e.is_string())
      v.push_back(e.get<std::string>());
    else
      Error(name, "holds an entry that is not a text");
  }
}
void FieldBinder::Value(const char* name, std::vector<int>& v) {
  if (!Has(name)) return;
  const auto& j = fields_[name];
  if (!j.is_array()) return Error(name, "is not a list");
  v.clear();
  for (const auto& e : j) {
    if (e.is_number_integer())
      v.push_back(e.get<int>());
    else
      Error(name, "holds an entry that is not an integer");
  }
}

// Splits "Panel@Tween#1" into the path "Panel", the class "Tween" and the index 1. Without '@' or
// '#' the caller's class and index stay untouched. Returns null, with an error logged, when the
// index cannot be parsed or no node is found.
engine::Node* FieldBinder::ResolvePath(const std::string& ref, std::string* className, int* index,
                                       const char* field) {
  std::string path = ref;
  size_t at = ref.find('@');
  if (at != std::string::npos) {
    path = ref.substr(0, at);
    std::string cls = ref.substr(at + 1);
    size_t hash = cls.find('#');
    if (hash != std::string::npos) {
      try {
        *index = std::stoi(cls.substr(hash + 1));
      } catch (...) {
        Error(field, "has a bad index in '" + ref + "'");
        return nullptr;
      }
      cls = cls.substr(0, hash);
    }
    *className = cls;
  }
  engine::Node* n = self_;
  std::string_view rest = path;
  // Each leading "../" climbs one parent, so "../../A" climbs twice and then looks up "A".
  // Climbing past the root leaves n null, which ends in the error below.
  while (rest.substr(0, 3) == "../" || rest == "..") {
    n = n ? n->parent() : nullptr;
    rest = rest.size() > 3 ? rest.substr(3) : std::string_view{};
  }
  engine::Node* found = n ? (rest.empty() || rest == "." ? n : n->Find(rest)) : nullptr;
  if (!found) Error(field, "has no node at '" + path + "'");
  return found;
}

void FieldBinder::Node(const char* name, Ref<engine::Node>& v) {
  engine::Node* raw = nullptr;
  Node(name, raw);
  // raw starts as null, so an entry that is present but does not resolve empties the reference.
  if (Has(name)) v = Ref<engine::Node>(raw);
}

void FieldBinder::Node(const char* name, engine::Node*& v) {
  if (!Has(name)) return;
  const auto& j = fields_[name];
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) return Error(name, "is not a path");
  std::string cls;
  int index = 0;
  v = ResolvePath(j.get<std::string>(), &cls, &index, name);
}

void FieldBinder::Nodes(const char* name, std::vector<Ref<engine::Node>>& v) {
  if (!Has(name)) return;
  const auto& j = fields_[name];
  if (!j.is_array()) return Error(name, "is not a list");
  v.clear();
  for (const auto& e : j) {
    if (e.is_null() || !e.is_string()) {
      // The gap is kept so later entries hold their positions: ["A", null, "B"] gives three slots,
      // with B at index 2.
      v.emplace_back();
      continue;
    }
    std::string cls;
    int index = 0;
    v.emplace_back(ResolvePath(e.get<std::string>(), &cls, &index, name));
  }
}

}  // namespace engine

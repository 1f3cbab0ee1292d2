// JSON text for plain record structs (the saved records): a struct lists its members once with
// JSON_RECORD and gets ToJsonText / FromJsonText. Header-only; callers own their records. Any thread.
//
//   struct LevelSave {
//     int id = 1;
//     std::vector<int> stars;
//     JSON_RECORD(LevelSave, id, stars)   // list the members in declaration order
//   };
//
// Writing: an object with the listed members in list order and no whitespace; integers, bools and
// strings as themselves, enums as their integer value, floats in nlohmann's shortest round-trip form
// (1.5 -> 1.5, 1.0 -> 1.0; a float member is written as its shortest float text, 0.1f -> 0.1; NaN and
// infinities as null), vectors as arrays, records as objects, an empty optional / null unique_ptr as null.
// Text members that are not valid UTF-8 are written with U+FFFD in place of the bad bytes.
// Reading: members present are read, unknown members ignored, missing members keep their creation value;
// null reads as empty for strings and vectors, the default record for records, absent for optional and
// unique_ptr, NaN for floats. Integers accept integral numbers in range (2.0 but not 2.5). A wrong type or
// an out-of-range number is an error naming the member; the other members are still read.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/FloatChars.h"

// Declares the record's JSON members, in declaration order. Place inside the struct, after the members.
#define JSON_RECORD(Type, ...)                         \
  using JsonRecordType = Type;                         \
  static constexpr std::string_view JsonMemberList() { \
    return #__VA_ARGS__;                               \
  }                                                    \
  auto JsonMembers() {                                 \
    return std::tie(__VA_ARGS__);                      \
  }                                                    \
  auto JsonMembers() const {                           \
    return std::tie(__VA_ARGS__);                      \
  }

namespace engine {

template <class T>
concept JsonRecord = requires(T& t, const T& c) {
  typename T::JsonRecordType;
  { T::JsonMemberList() } -> std::convertible_to<std::string_view>;
  t.JsonMembers();
  c.JsonMembers();
}
&&std::is_same_v<typename T::JsonRecordType, T>;  // a derived struct must list its own members

namespace json_record_detail {

using Json = nlohmann::ordered_json;

template <class T>
inline constexpr bool kAlwaysFalse = false;
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr size_t CountNames(std::string_view list) {
  size_t count = 1;
  for (char c : list) count += (c == ',');
  return count;
}

template <size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  size_t index = 0;
  size_t start = 0;
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] != ',') continue;
    std::string_view part = list.substr(start, i - start);
    while (!part.empty() && IsSpace(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsSpace(part.back())) part.remove_suffix(1);
    if (index < N) names[index] = part;
    ++index;
    start = i + 1;
  }
  return names;
}

template <size_t N>
constexpr bool NamesUnique(const std::array<std::string_view, N>& names) {
  for (size_t i = 0; i < N; ++i) {
    for (size_t j = i + 1; j < N; ++j) {
      if (names[i] == names[j]) return false;
    }
  }
  return true;
}

template <JsonRecord T>
inline constexpr size_t kMemberCount = std::tuple_size_v<decltype(std::declval<T&>().JsonMembers())>;

template <JsonRecord T>
inline constexpr auto kMemberNames = SplitNames<kMemberCount<T>>(T::JsonMemberList());

template <JsonRecord T>
constexpr bool CheckRecord() {
  static_assert(CountNames(T::JsonMemberList()) == kMemberCount<T>, "JSON_RECORD: member list mismatch");
  static_assert(NamesUnique(kMemberNames<T>), "JSON_RECORD: a member is listed twice");
  return true;
}

// The double whose shortest text equals the float's shortest text, so 0.1f is written as 0.1.
inline double FloatAsDouble(float value) {
  if (!std::isfinite(value)) return value;
  char buffer[64];
  auto written = FloatToChars(buffer, buffer + sizeof buffer, value);
  double result = value;
  FloatFromChars(buffer, written.ptr, result);
  return result;
}

template <class T>
Json ToJson(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatAsDouble(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (IsVector<T>::value) {
    Json array = Json::array();
    for (const auto& element : value) array.push_back(ToJson<typename T::value_type>(element));
    return array;
  } else if constexpr (IsOptional<T>::value || IsUniquePtr<T>::value) {
    return value ? ToJson(*value) : Json(nullptr);
  } else if constexpr (JsonRecord<T>) {
    static_assert(CheckRecord<T>());
    Json object = Json::object();
    auto members = value.JsonMembers();
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((object[std::string(kMemberNames<T>[I])] = ToJson(std::get<I>(members))), ...);
    }
    (std::make_index_sequence<kMemberCount<T>>{});
    return object;
  } else {
    static_assert(kAlwaysFalse<T>,
                  "JSON records hold bools, numbers, enums, strings, vectors, optionals, "
                  "unique_ptrs and JSON_RECORD structs");
  }
}

struct Reader {
  std::vector<std::string> errors;

  void Wrong(const std::string& path, const char* expected, const Json& json) {
    errors.push_back(Where(path) + ": expected " + expected + ", got " + json.type_name());
  }
  static std::string Where(const std::string& path) {
    return path.empty() ? "top level" : "member '" + path + "'";
  }

  template <class I>
  bool Integer(const Json& json, I& out, const std::string& path) {
    std::optional<I> value;
    if (json.is_number_unsigned()) {
      value = InRange<I>(json.get<std::uint64_t>());
    } else if (json.is_number_integer()) {
      value = InRange<I>(json.get<std::int64_t>());
    } else if (json.is_number_float() && std::isfinite(json.get<double>()) &&
               std::trunc(json.get<double>()) == json.get<double>()) {
      // An integral float such as 2.0; beyond the 64-bit range it is out of range for any member.
      double whole = json.get<double>();
      if (whole >= -9223372036854775808.0 && whole < 9223372036854775808.0) {
        value = InRange<I>(static_cast<std::int64_t>(whole));
      } else if (whole >= 0 && whole < 18446744073709551616.0) {
        value = InRange<I>(static_cast<std::uint64_t>(whole));
      }
    } else {
      Wrong(path, "an integer", json);
      return false;
    }
    if (!value) {
      errors.push_back(Where(path) + ": " + json.dump() + " is out of range");
      return false;
    }
    out = *value;
    return true;
  }

  template <class I, class V>
  static std::optional<I> InRange(V value) {
    if (!std::in_range<I>(value)) return std::nullopt;
    return static_cast<I>(value);
  }

  template <class T>
  void Read(const Json& json, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
      if (json.is_boolean()) {
        out = json.get<bool>();
      } else {
        Wrong(path, "a boolean", json);
      }
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      if (Integer(json, raw, path)) out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
      Integer(json, out, path);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (json.is_null()) {
        out = std::numeric_limits<T>::quiet_NaN();
      } else if (!json.is_number()) {
        Wrong(path, "a number", json);
      } else if (double value = json.get<double>();
                 std::isfinite(value) && std::fabs(value) > std::numeric_limits<T>::max()) {
        errors.push_back(Where(path) + ": " + json.dump() + " is out of range");
      } else {
        out = static_cast<T>(value);
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (json.is_string()) {
        out = json.get<std::string>();
      } else if (json.is_null()) {
        out.clear();
      } else {
        Wrong(path, "a string", json);
      }
    } else if constexpr (IsVector<T>::value) {
      if (json.is_null()) {
        out.clear();
      } else if (!json.is_array()) {
        Wrong(path, "an array", json);
      } else {
        T elements;
        elements.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
          typename T::value_type element{};
          Read(json[i], element, path + "[" + std::to_string(i) + "]");
          elements.push_back(std::move(element));
        }
        out = std::move(elements);
      }
    } else if constexpr (IsOptional<T>::value || IsUniquePtr<T>::value) {
      if (json.is_null()) {
        out.reset();
        return;
      }
      if (!out) {
        if constexpr (IsOptional<T>::value) {
          out.emplace();
        } else {
          out = std::make_unique<typename T::element_type>();
        }
      }
      Read(json, *out, path);
    } else if constexpr (JsonRecord<T>) {
      static_assert(CheckRecord<T>());
      if (json.is_null()) {
        out = T{};
      } else if (!json.is_object()) {
        Wrong(path, "an object", json);
      } else {
        auto members = out.JsonMembers();
        [&]<size_t... I>(std::index_sequence<I...>) {
          (ReadMember(json, std::get<I>(members), kMemberNames<T>[I], path), ...);
        }
        (std::make_index_sequence<kMemberCount<T>>{});
      }
    } else {
      static_assert(kAlwaysFalse<T>,
                    "JSON records hold bools, numbers, enums, strings, vectors, optionals, "
                    "unique_ptrs and JSON_RECORD structs");
    }
  }

  template <class M>
  void ReadMember(const Json& object, M& member, std::string_view name, const std::string& path) {
    auto it = object.find(std::string(name));
    if (it == object.end()) return;
    Read(*it, member, path.empty() ? std::string(name) : path + "." + std::string(name));
  }
};

}  // namespace json_record_detail

// The value as compact JSON text. Never throws.
template <class T>
std::string ToJsonText(const T& value) {
  return json_record_detail::ToJson(value).dump(-1, ' ', false,
                                                nlohmann::ordered_json::error_handler_t::replace);
}

// Fills `out` from JSON text. False when the text is not JSON or a member has the wrong type; `error`
// (when given) then says what, and `out` holds whatever could be read. Never throws.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
  using json_record_detail::Json;
  Json json;
  try {
    json = Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    if (error) *error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  json_record_detail::Reader reader;
  try {
    reader.Read(json, out, "");
  } catch (const std::exception& e) {
    reader.errors.push_back(e.what());
  }
  if (reader.errors.empty()) return true;
  if (error) {
    error->clear();
    for (const auto& message : reader.errors) *error += (error->empty() ? "" : "; ") + message;
  }
  return false;
}

// True when the members listed in JSON_RECORD appear in the order they are declared (for tests of records).
template <JsonRecord T>
bool JsonMembersInDeclarationOrder(const T& record) {
  auto members = record.JsonMembers();
  bool ordered = true;
  const void* previous = nullptr;
  std::apply(
      [&](const auto&... member) {
        ((ordered = ordered && (!previous || std::less<const void*>()(previous, &member)),
          previous = &member),
         ...);
      },
      members);
  return ordered;
}

}  // namespace engine

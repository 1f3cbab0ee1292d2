// One member of a record type as the CSV reader sees it: its name, how to set it from field text and how
// to write it. A record type lists its members once by specialising `CsvRecord<T>` (there is no
// reflection); the list order is the column order of the writers. Pure; any thread.
#pragma once

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace VantorSDK {

template <class T>
struct CsvMember {
  std::string name;
  // Sets the member from its text; false (member unchanged) when the text does not convert.
  std::function<bool(T&, const std::string&)> set;
  std::function<std::string(const T&)> get;
};

// Specialise with `static const std::vector<CsvMember<T>>& Members();`.
template <class T>
struct CsvRecord;

namespace csv_detail {

inline std::string_view Trim(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The invariant-culture conversions: integers with an optional sign and white space around them,
// floating-point numbers with "." as the decimal point, booleans "true"/"false" in any case.
template <class V>
std::optional<V> ParseString(std::string_view text) {
  if constexpr (std::is_same_v<V, std::string>) {
    return std::string(text);
  } else if constexpr (std::is_same_v<V, bool>) {
    std::string t(Trim(text));
    for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
  } else if constexpr (std::is_enum_v<V>) {
    auto raw = ParseString<std::underlying_type_t<V>>(text);
    if (!raw) return std::nullopt;
    return static_cast<V>(*raw);
  } else if constexpr (std::is_integral_v<V> || std::is_floating_point_v<V>) {
    std::string_view t = Trim(text);
    bool plus = !t.empty() && t.front() == '+';
    if (plus) t.remove_prefix(1);
    if (t.empty() || t.front() == '+' || (plus && t.front() == '-')) return std::nullopt;
    V value{};
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<V>) {
      if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
  } else {
    static_assert(!sizeof(V), "CSV members are text, integers, floating-point numbers, booleans or enums");
  }
}

template <class V>
std::string ToText(const V& value) {
  if constexpr (std::is_same_v<V, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<V, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_enum_v<V>) {
    return std::to_string(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_floating_point_v<V>) {
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
  } else {
    return std::to_string(value);
  }
}

}  // namespace csv_detail

// A member entry for a data member of T.
template <class T, class V>
CsvMember<T> CsvField(std::string name, V T::*member) {
  return CsvMember<T>{std::move(name),
                      [member](T& record, const std::string& text) {
                        auto value = csv_detail::ParseString<V>(text);
                        if (!value) return false;
                        record.*member = std::move(*value);
                        return true;
                      },
                      [member](const T& record) { return csv_detail::ToText(record.*member); }};
}

}  // namespace VantorSDK

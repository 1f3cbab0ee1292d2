/*
 * Turns raw catalogue text and JSON members into typed values for the catalogue reader. Text is
 * lenient and gives an empty string for a wrong type, while Parse and Int throw ConfError on a bad
 * number, which lets the caller stop reading.
 */
#include "services/promo/SelfAdEntry.h"

#include <charconv>
#include <limits>
#include <vector>

#include "services/promo/SelfAdUnitData.h"

namespace VantorSDK {
namespace {

// std::from_chars accepts neither leading blanks nor "+", so both are removed first. The whole
// rest must be consumed: " +12 " gives 12, while "12x" and values beyond 32 bits fail.
bool ParseInt32(std::string text, int32_t& out) {
  size_t first = text.find_first_not_of(" \t\r\n");
  size_t last = text.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  text = text.substr(first, last - first + 1);
  const char* begin = text.data();
  if (*begin == '+') ++begin;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

SelfAdEntry SelfAdEntry::Parse(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Pushes at least one part even for an empty text, so parts[0] exists.
  while (true) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  SelfAdEntry entry;
  entry.name = parts[0];
  // The default weight of 1 needs the part to be absent: "a.png" gets 1, but "a.png," has an empty
  // weight and throws.
  if (parts.size() > 1 && !ParseInt32(parts[1], entry.weight))
    throw SelfAdUnitData::ConfError("entry \"" + text.substr(0, 200) + "\" has a weight that is no integer");
  if (parts.size() > 2) entry.id = parts[2];
  return entry;
}

std::string SelfAdEntry::Text(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int32_t SelfAdEntry::Int(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return 0;
  // Unsigned values are tested first because is_number_integer is also true for them, and a huge
  // one would turn negative when read as int64_t.
  if (it->is_number_unsigned()) {
    if (it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      return static_cast<int32_t>(it->get<uint64_t>());
  } else if (it->is_number_integer()) {
    auto value = it->get<int64_t>();
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(value);
  }
  throw SelfAdUnitData::ConfError(std::string("member \"") + key + "\" is no 32-bit integer");
}

}  // namespace VantorSDK

/*
 * Passes analytics events to the phone's Java side and reads parameter lists by splitting twice,
 * first at ";" and then at "=".
 */
#include "game/board/MireloUtils.h"

#include "engine/platform/PhoneBridge.h"

namespace Mirelo {
namespace {

// Empty parts are kept, so n separators give n + 1 parts: "a;;b" gives "a", "" and "b". The parts
// are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

void Utils::UmengOnEvnet(const std::string& eventKey, const std::string& eventValue) {
  using engine::PhoneBridge;
  PhoneBridge::CallStatic(kUmengAgentClass, "onEvent",
                          {PhoneBridge::JavaValue::StaticField(PhoneBridge::kPlayerClass, "currentActivity"),
                           PhoneBridge::JavaValue::Text(eventKey), PhoneBridge::JavaValue::Text(eventValue)});
}

std::vector<std::pair<std::string, std::string>> Utils::ParseUmengParam(std::string_view paramStr) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (paramStr.empty()) return pairs;
  for (std::string_view part : Split(paramStr, ';')) {
    std::vector<std::string_view> fields = Split(part, '=');
    // Exactly two fields are needed, yet either may be empty: "a=" gives (a, ""). The copies into
    // strings let the pairs outlive paramStr.
    if (fields.size() == 2) pairs.emplace_back(std::string(fields[0]), std::string(fields[1]));
  }
  return pairs;
}

}  // namespace Mirelo

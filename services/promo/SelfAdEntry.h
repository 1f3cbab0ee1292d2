// Reading helpers for the catalogue configuration: an entry string "file,weight,id" split at its commas,
// and typed members of an app object. Errors are `SelfAdUnitData::ConfError`. Static; main thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace VantorSDK {

struct SelfAdEntry {
  std::string name;
  int32_t weight = 1;
  std::string id;

  // First part the file name, second the weight (1 when absent), third the id (empty when absent); later
  // parts are ignored. A weight that is no decimal integer throws.
  static SelfAdEntry Parse(const std::string& text);
  // The member as text; empty when missing or not a string.
  static std::string Text(const nlohmann::json& object, const char* key);
  // The member as a 32-bit integer; 0 when missing; throws when present but no integer in range.
  static int32_t Int(const nlohmann::json& object, const char* key);
};

}  // namespace VantorSDK

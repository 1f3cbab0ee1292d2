// Fuzzes the reading of the server gate's answer: any body either is refused or gives flags that are
// exactly "is_hit == 1" and "is_teu == 1" of a JSON object.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "services/ads/WatchDog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  VantorSDK::WatchDog::Answer answer;
  answer.isHit = true;
  answer.isTeu = true;
  bool ok = VantorSDK::WatchDog::ParseAnswer(body, answer);
  auto json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (!ok) {
    if (!answer.isHit || !answer.isTeu) std::abort();  // a refused answer changes nothing
    return 0;
  }
  if (json.is_discarded() || !json.is_object()) std::abort();
  if (answer.isHit != (json["is_hit"].get<int64_t>() == 1)) std::abort();
  if (answer.isTeu != (json["is_teu"].get<int64_t>() == 1)) std::abort();
  return 0;
}

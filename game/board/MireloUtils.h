// The two helpers of the analytics service: hand one event to the service's agent on the phone's Java
// side (through the engine's phone bridge; the desktop logs the call), and read a "k=v;k=v" parameter
// list. Stateless; main thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mirelo {

class Utils {
 public:
  // The analytics service's agent class on the Java side.
  static constexpr const char* kUmengAgentClass = "com.umeng.analytics.MobclickAgent";

  // Calls the agent's static "onEvent" with the running activity, eventKey and eventValue.
  static void UmengOnEvnet(const std::string& eventKey, const std::string& eventValue);

  // "a=1;b=2" -> (a, 1), (b, 2), in order. A part that does not split at "=" into exactly two fields
  // ("bad", "a=b=c", "") is skipped; empty or missing text gives no pairs.
  static std::vector<std::pair<std::string, std::string>> ParseUmengParam(std::string_view paramStr);
};

}  // namespace Mirelo

// The remote configuration's option strings ("name=value;name=value") come from the network.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "services/ads/AdConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetOutputSink(nullptr);
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  auto options = VantorSDK::AdConfig::ParserParams(text);
  // Every parsed entry came from the text: its name appears in it.
  for (const auto& [name, value] : options) {
    if (!name.empty() && text.find(name) == std::string::npos) __builtin_trap();
  }
  return 0;
}

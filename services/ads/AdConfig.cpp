#include "services/ads/AdConfig.h"

#include "services/core/VantorUtils.h"

namespace VantorSDK {

AdConfig::Options AdConfig::ParserParams(const std::string& params) {
  Options pairs;
  size_t start = 0;
  while (start <= params.size() && !params.empty()) {
    size_t end = params.find(';', start);
    std::string entry = params.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t eq = entry.find('=');
    if (eq != std::string::npos && entry.find('=', eq + 1) == std::string::npos) {
      std::string name = entry.substr(0, eq);
      std::string value = entry.substr(eq + 1);
      VantorUtils::Log("ParserParams key " + name + ", val = " + value);
      pairs.emplace_back(std::move(name), std::move(value));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pairs;
}

}  // namespace VantorSDK

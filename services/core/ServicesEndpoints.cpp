/*
 * Builds each service address from one optional base. Base() picks the address given to SetBase,
 * then the environment variable, then an empty string, and the other getters call it each time, so
 * a change of base shows in the next address they build.
 */
#include "services/core/ServicesEndpoints.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"

namespace VantorSDK {
namespace {

std::string& BaseOverride() {
  static std::string base;
  return base;
}

std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

bool ServicesEndpoints::IsValidBase(const std::string& baseUrl) {
  std::string::size_type hostStart = 0;
  if (baseUrl.rfind("http://", 0) == 0) {
    hostStart = 7;
  } else if (baseUrl.rfind("https://", 0) == 0) {
    hostStart = 8;
  } else {
    return false;
  }
  if (baseUrl.size() <= hostStart || baseUrl[hostStart] == '/') return false;
  for (char c : baseUrl) {
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so they
    // pass while spaces and control characters do not.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  }
  return true;
}

bool ServicesEndpoints::SetBase(const std::string& baseUrl) {
  if (!baseUrl.empty() && !IsValidBase(baseUrl)) return false;
  BaseOverride() = WithoutTrailingSlash(baseUrl);
  return true;
}

std::string ServicesEndpoints::Base() {
  if (!BaseOverride().empty()) return BaseOverride();
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
    if (IsValidBase(env)) return WithoutTrailingSlash(env);
    engine::Log::Warning(std::string(kEnvironmentVariable) +
                         " ignored: only http and https addresses are used");
  }
  return {};
}

std::string ServicesEndpoints::Gate() {
  std::string base = Base();
  return base.empty() ? std::string(kBuiltInGate) : base + kGatePath;
}

std::string ServicesEndpoints::RemoteSettings() {
  std::string base = Base();
  if (base.empty()) return {};
  return base + "/remote-settings/" + engine::PlatformInfo::ApplicationId() + ".json";
}

std::string ServicesEndpoints::CdnBase() {
  std::string base = Base();
  return base.empty() ? std::string(kBuiltInCdnBase) : base;
}

std::string ServicesEndpoints::CdnFile() {
  return CdnBase() + "/vantor/orvex_remote_config/" + engine::PlatformInfo::ApplicationId() + ".csv";
}

std::string ServicesEndpoints::CatalogueBase() {
  std::string base = Base();
  // The built-in address already ends in the catalogue's directory, so "/selfad" is added only to
  // a configured base.
  return base.empty() ? std::string(kBuiltInCatalogueBase) : base + "/selfad";
}

void ServicesEndpoints::Reset() {
  BaseOverride().clear();
}

}  // namespace VantorSDK

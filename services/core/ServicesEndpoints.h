// Where the services package's servers are: the gate, the remote-settings document, the CDN and the
// cross-promotion catalogue. One base address points them all at one server (--services URL, else
// $MAHJONG_SERVICES); without one each keeps the maker's built-in https address, and there is no
// remote-settings document. Process-wide, set at start; main thread.
#pragma once

#include <string>

namespace VantorSDK {

class ServicesEndpoints {
 public:
  static constexpr const char* kEnvironmentVariable = "MAHJONG_SERVICES";
  static constexpr const char* kGatePath = "/watch/cat.php";
  static constexpr const char* kBuiltInGate = "https://gate.mirelo-games.com/watch/cat.php";
  static constexpr const char* kBuiltInCdnBase = "https://cdn.mirelo-games.com";
  static constexpr const char* kBuiltInCatalogueBase = "https://cdn.mirelo-games.com/selfad";

  // Sets the base for this process ("" returns to $MAHJONG_SERVICES or the built-in addresses). A
  // trailing "/" is dropped. False, and nothing changed, unless it is an http or https address.
  static bool SetBase(const std::string& baseUrl);
  // The base set for this process, else $MAHJONG_SERVICES when it is an http(s) address, else "".
  static std::string Base();

  static std::string Gate();            // base + "/watch/cat.php"
  static std::string RemoteSettings();  // base + "/remote-settings/<app id>.json"; "" without a base
  static std::string CdnBase();  // the CDN file is CdnBase() + "/vantor/orvex_remote_config/<app id>.csv"
  static std::string CdnFile();  // that address in full
  static std::string CatalogueBase();  // base + "/selfad"

  // A well-formed base address: http:// or https:// followed by a host, with no spaces.
  static bool IsValidBase(const std::string& baseUrl);

  static void Reset();
};

}  // namespace VantorSDK

// One promoted app of the cross-promotion catalogue: its pictures for the configured orientation, store
// link, weight, package name, title, description and install reward. Made by `SelfAd` while it reads the
// configuration (which starts the picture downloads); owned by the catalogue's app list. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/promo/SelfAdUnit.h"
#include "services/promo/SelfAdUnitAsset.h"

namespace VantorSDK {

class SelfAdUnitData {
 public:
  // A configuration entry that cannot be read (a weight that is no integer, no picture list for the
  // orientation); the catalogue stops reading there.
  class ConfError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // Draws r in [0, total) for a weighted choice; total > 0.
  using Draw = std::function<int(int total)>;

  // Copies the app's fields from appConf and makes one asset per picture entry of the configured
  // orientation (url = picture base + escaped file name), starting each download at once. Entries whose
  // file name is unsafe are skipped with a log line. Throws ConfError for an unreadable entry.
  SelfAdUnitData(const std::string& url, const nlohmann::json& appConf);

  bool IsLoaded() const;
  // A weighted random loaded picture as a unit to show, its link carrying the referrer for fromAd;
  // absent when no picture is loaded.
  std::optional<SelfAdUnit> GetAdAsset(const std::string& fromAd, const Draw& draw) const;

  std::vector<std::shared_ptr<SelfAdUnitAsset>> assetsPortrait;
  std::vector<std::shared_ptr<SelfAdUnitAsset>> assetsLandscape;
  std::string url;
  int32_t priority = 0;
  std::string id;
  std::string title;
  std::string desc;
  int32_t reward = 0;
  bool packageInstalled = false;
};

}  // namespace VantorSDK

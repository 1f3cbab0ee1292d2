/*
 * Builds one promoted app from its JSON entry and later picks one of its loaded pictures. The
 * constructor starts a fetch for each picture it keeps, and GetAdAsset draws by weight among those
 * that have arrived and adds the referrer to the store link.
 */
#include "services/promo/SelfAdUnitData.h"

#include "engine/platform/PlatformInfo.h"
#include "services/ads/Config.h"
#include "services/promo/SelfAd.h"
#include "services/promo/SelfAdEntry.h"

namespace VantorSDK {

SelfAdUnitData::SelfAdUnitData(const std::string& picUrl, const nlohmann::json& appConf) {
  url = SelfAdEntry::Text(appConf, "url");
  priority = SelfAdEntry::Int(appConf, "priority");
  id = SelfAdEntry::Text(appConf, "id");
  title = SelfAdEntry::Text(appConf, "title");
  desc = SelfAdEntry::Text(appConf, "desc");
  reward = SelfAdEntry::Int(appConf, "reward");
  const char* key = Config::AD_ORIENTATION == 1 ? "lanscape_pic" : "portrait_pic";
  auto pics = appConf.find(key);
  if (pics == appConf.end() || !pics->is_array())
    throw ConfError("app '" + id + "' has no picture list \"" + key + "\"");
  for (const auto& entry : *pics) {
    if (!entry.is_string()) throw ConfError("app '" + id + "' has a picture entry that is no text");
    SelfAdEntry parsed = SelfAdEntry::Parse(entry.get<std::string>());
    std::optional<std::string> segment = SelfAd::FileNameSegment(parsed.name);
    if (!segment) continue;
    auto asset = std::make_shared<SelfAdUnitAsset>(parsed.name, picUrl + *segment, parsed.weight);
    asset->FetchPicture();
    assetsPortrait.push_back(std::move(asset));
  }
}

bool SelfAdUnitData::IsLoaded() const {
  // An installed app counts as not loaded whatever its pictures say; GetAdAsset does not look at
  // this flag.
  if (packageInstalled) return false;
  for (const auto& asset : assetsPortrait) {
    if (asset->isLoaded()) return true;
  }
  return false;
}

std::optional<SelfAdUnit> SelfAdUnitData::GetAdAsset(const std::string& fromAd, const Draw& draw) const {
  std::vector<int32_t> weights;
  // Parallel to weights: with A not loaded, B of weight 3 and C of weight 1, weights is {3, 1} and
  // a choice of 1 means C.
  std::vector<const SelfAdUnitAsset*> candidates;
  for (const auto& asset : assetsPortrait) {
    if (!asset->isLoaded()) continue;
    weights.push_back(asset->priority);
    candidates.push_back(asset.get());
  }
  int chosen = SelfAd::ChooseWeighted(weights, draw);
  if (chosen < 0) return std::nullopt;
  const SelfAdUnitAsset& asset = *candidates[static_cast<size_t>(chosen)];
  SelfAdUnit unit;
  unit.assetName = asset.assetName;
  unit.texture = asset.assetUrl;
  // Joined with "&", so the link must already have a query. Escaping keeps the "&" and "=" inside
  // the referrer from being read as parameters of the link itself.
  unit.url = url + "&referrer=" +
             SelfAd::EscapeDataString("utm_source=" + engine::PlatformInfo::ApplicationId() +
                                      "&utm_campaign=" + asset.assetName + "," + fromAd);
  return unit;
}

}  // namespace VantorSDK

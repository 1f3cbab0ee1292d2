#include "services/promo/SelfAd.h"

#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/platform/Random.h"
#include "services/core/AssetDownloader.h"
#include "services/core/PubSub.h"
#include "services/core/ServicesEndpoints.h"
#include "services/core/VantorUtils.h"
#include "services/promo/AdRewardBoard.h"
#include "services/promo/SelfAdEntry.h"

namespace VantorSDK {
namespace {

const char* Bool(bool value) {
  return value ? "True" : "False";
}

}  // namespace

std::string SelfAd::DefaultConfUrl() {
  return ServicesEndpoints::CatalogueBase() + kDefaultConfPath;
}

std::string SelfAd::DefaultIconUrl() {
  return ServicesEndpoints::CatalogueBase() + kDefaultIconPath;
}

std::string SelfAd::DefaultPicUrl() {
  return ServicesEndpoints::CatalogueBase() + kDefaultPicPath;
}

// The "/" added to the built-in base keeps a longer host name that merely begins with the same
// text from matching. With a base set, built-in base + "/remote_config/pic/" becomes
// CatalogueBase() + "/remote_config/pic/"; other addresses come back unchanged.
std::string SelfAd::Rebase(const std::string& url) {
  const std::string builtIn = std::string(ServicesEndpoints::kBuiltInCatalogueBase) + "/";
  if (ServicesEndpoints::Base().empty() || url.rfind(builtIn, 0) != 0) return url;
  return ServicesEndpoints::CatalogueBase() + "/" + url.substr(builtIn.size());
}

void SelfAd::Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl) {
  confUrl_ = confUrl.empty() ? DefaultConfUrl() : Rebase(confUrl);
  iconUrl_ = iconUrl.empty() ? DefaultIconUrl() : Rebase(iconUrl);
  picUrl_ = picUrl.empty() ? DefaultPicUrl() : Rebase(picUrl);
  VantorUtils::Log("SelfAd Init, this.mConfUrl: " + confUrl_);
  VantorUtils::Log("SelfAd Init, this.mIconUrl: " + iconUrl_);
  VantorUtils::Log("SelfAd Init, this.mPicUrl: " + picUrl_);
  AssetDownloader* downloader = AssetDownloader::Instance();
  if (!downloader) return;
  const int generation = ++readGeneration_;
  engine::Ref<SelfAd> self(this);
  // The catalogue is parsed on the download's worker: a large one never holds up a frame.
  auto parsed = std::make_shared<std::shared_ptr<const nlohmann::json>>();
  downloader->DownloadContent(
      confUrl_, 0, 3,
      [self, generation, parsed](const std::string& content) {
        SelfAd* selfAd = self.get();
        if (!selfAd || generation != selfAd->readGeneration_) return;
        VantorUtils::Log("AdSdk selfad DownloadContent content: " + content.substr(0, 4096));
        if (selfAd->fetchRoutine_) selfAd->StopRoutine(selfAd->fetchRoutine_);
        selfAd->fetchRoutine_ = selfAd->StartRoutine(selfAd->FetchConfig(content, *parsed));
      },
      {},
      [parsed](const std::string& body) {
        *parsed = std::make_shared<const nlohmann::json>(nlohmann::json::parse(body, nullptr, false));
      });
}

engine::Routine SelfAd::FetchConfig(std::string content, std::shared_ptr<const nlohmann::json> parsed) {
  reading_ = true;
  // Not read on the worker (the text came through a request merged into another's): read it here.
  if (!parsed)
    parsed = std::make_shared<const nlohmann::json>(nlohmann::json::parse(content, nullptr, false));
  const nlohmann::json& conf = *parsed;
  if (content.empty() || conf.is_discarded() || !conf.is_object()) {
    VantorUtils::Log("SelfAd configuration is no JSON object; the catalogue stays as it is");
    reading_ = false;
    co_return;
  }
  // A re-read replaces the catalogue: both lists start again, so no app is listed twice.
  selfAdIconList.clear();
  selfAdUnitList.clear();
  inited_ = false;
  std::string error;
  auto icons = conf.find("icon");
  if (icons == conf.end() || !icons->is_array()) {
    error = "no \"icon\" list";
  } else {
    for (const auto& entry : *icons) {
      std::shared_ptr<SelfAdIconData> icon;
      try {
        if (!entry.is_string()) throw SelfAdUnitData::ConfError("an icon entry is no text");
        SelfAdEntry parsed = SelfAdEntry::Parse(entry.get<std::string>());
        if (std::optional<std::string> segment = FileNameSegment(parsed.name)) {
          icon = std::make_shared<SelfAdIconData>(iconUrl_, *segment, parsed.weight, parsed.id);
          icon->icon = parsed.name;
        }
      } catch (const std::exception& e) {
        error = e.what();
        break;
      }
      if (icon) {
        icon->FetchPicture();
        selfAdIconList.push_back(std::move(icon));
      }
      co_await engine::FixedStep();
    }
  }
  auto apps = conf.find("app");
  if (error.empty() && (apps == conf.end() || !apps->is_array())) error = "no \"app\" list";
  if (error.empty()) {
    for (const auto& appConf : *apps) {
      std::shared_ptr<SelfAdUnitData> app;
      try {
        if (!appConf.is_object()) throw SelfAdUnitData::ConfError("an app entry is no object");
        app = std::make_shared<SelfAdUnitData>(picUrl_, appConf);
      } catch (const std::exception& e) {
        error = e.what();
        break;
      }
      selfAdUnitList.push_back(std::move(app));
      co_await engine::FixedStep();
    }
  }
  if (!error.empty()) {
    VantorUtils::Log("SelfAd configuration stops here: " + error);
    reading_ = false;
    co_return;
  }
  auto show = conf.find("show");
  inited_ = show != conf.end() && show->is_string() && show->get<std::string>() == "true";
  reading_ = false;
  if (AdRewardBoard* board = AdRewardBoard::Instance()) board->InitAds();
}

// One loaded icon and one loaded app are enough, and they need not belong together.
bool SelfAd::IsShowAd() const {
  if (!inited_) return false;
  bool iconReady = false, adReady = false;
  for (const auto& icon : selfAdIconList) iconReady = iconReady || icon->IsLoaded();
  for (const auto& app : selfAdUnitList) adReady = adReady || app->IsLoaded();
  VantorUtils::Log(std::string("selfAd IsShowAd iconReady = ") + Bool(iconReady) +
                   ", adReady = " + Bool(adReady));
  return iconReady && adReady;
}

std::vector<std::shared_ptr<SelfAdUnitData>> SelfAd::GetAvailableInstallAds() const {
  return selfAdUnitList;
}

std::shared_ptr<SelfAdIconData> SelfAd::GetRandomIcon(const std::string& appId, bool needAdUnit) {
  // Filled in step with candidates, so the index chosen from the weights also names the icon.
  std::vector<int32_t> weights;
  std::vector<std::shared_ptr<SelfAdIconData>> candidates;
  for (const auto& icon : selfAdIconList) {
    if (!appId.empty() && appId != icon->id) continue;
    if (!icon->IsLoaded()) continue;
    if (!icon->id.empty() && needAdUnit && !GetAdUnitByBundleId(icon->id, selfAdUnitList)) continue;
    weights.push_back(icon->priority);
    candidates.push_back(icon);
  }
  int chosen = ChooseWeighted(weights, draw);
  if (chosen < 0) return nullptr;
  std::shared_ptr<SelfAdIconData> icon = candidates[static_cast<size_t>(chosen)];
  // Subscribers get a raw pointer; the local shared_ptr keeps the icon alive for the length of
  // this call.
  SafeBroadcast<SelfAdIconData*>(SELFAD_ICON_SHOW, icon.get());
  return icon;
}

std::shared_ptr<SelfAdUnitData> SelfAd::GetAdUnitByBundleId(
    const std::string& bundleId, const std::vector<std::shared_ptr<SelfAdUnitData>>& list) const {
  for (const auto& app : list) {
    if (app->IsLoaded() && app->id == bundleId) return app;
  }
  return nullptr;
}

std::shared_ptr<SelfAdUnitData> SelfAd::GetRandomAdUnit(
    const std::vector<std::shared_ptr<SelfAdUnitData>>& list) {
  std::vector<int32_t> weights;
  std::vector<std::shared_ptr<SelfAdUnitData>> candidates;
  // This sum feeds the log line alone; ChooseWeighted adds up the weights itself, also counting
  // negative ones as 0.
  int64_t total = 0;
  for (const auto& app : list) {
    bool loaded = app->IsLoaded();
    if (loaded) {
      weights.push_back(app->priority);
      candidates.push_back(app);
      total += app->priority > 0 ? app->priority : 0;
    }
    VantorUtils::Log(std::string("SelfAd GetRandomAdUnit SelfAdUnitData.IsLoaded() = ") + Bool(loaded) +
                     ", total = " + std::to_string(total));
  }
  int chosen = ChooseWeighted(weights, draw);
  return chosen < 0 ? nullptr : candidates[static_cast<size_t>(chosen)];
}

std::optional<SelfAdUnit> SelfAd::GetAvaiableAd(const std::string& adType, bool) {
  std::shared_ptr<SelfAdUnitData> app = GetRandomAdUnit(selfAdUnitList);
  if (!app) return std::nullopt;
  return app->GetAdAsset(adType, draw);
}

std::optional<SelfAdUnit> SelfAd::GetAvaiableAd(const SelfAdIconData& iconData, bool) {
  // An icon with an id is bound to its app: if that app has no loaded picture the result is
  // absent, with no fallback to a random one.
  std::shared_ptr<SelfAdUnitData> app = iconData.id.empty()
                                            ? GetRandomAdUnit(selfAdUnitList)
                                            : GetAdUnitByBundleId(iconData.id, selfAdUnitList);
  if (!app) return std::nullopt;
  return app->GetAdAsset(iconData.icon, draw);
}

// Weights {2, 0, 3} give running totals {2, 2, 5} and r from 0 to 4: r of 0 or 1 picks index 0,
// and 2 to 4 picks index 2. Index 1 is never chosen, because its total does not exceed the one
// before it.
int SelfAd::ChooseWeighted(const std::vector<int32_t>& weights, const SelfAdUnitData::Draw& draw) {
  if (weights.empty()) return -1;
  std::vector<int64_t> running;
  // Summed in 64 bits, since two weights of 2,000,000,000 already overflow an int32_t.
  int64_t total = 0;
  for (int32_t weight : weights) {
    total += weight > 0 ? weight : 0;
    running.push_back(total);
  }
  if (total <= 0) return -1;
  // Weights are 32-bit each; a sum beyond that range is drawn over the 32-bit range it can hold.
  const int drawTotal = total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
  int r = draw ? draw(drawTotal) : engine::Random::Shared().Range(0, drawTotal);
  // An r outside the range, possible with a custom draw, becomes 0 and so selects the first
  // candidate of positive weight.
  if (r < 0 || r >= drawTotal) r = 0;
  for (size_t i = 0; i < running.size(); ++i) {
    if (running[i] > r) return static_cast<int>(i);
  }
  return -1;
}

std::string SelfAd::EscapeDataString(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Bytes must be unsigned here: a negative char would give a negative index into hex. The UTF-8
  // bytes C3 A9 come out as "%C3%A9".
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::optional<std::string> SelfAd::FileNameSegment(const std::string& name) {
  // Tested on the raw name, because escaping would hide a "/" as "%2F" and leave ".." untouched.
  // The ".." test matches anywhere, so "a..b.png" is refused too.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    VantorUtils::Log("SelfAd refuses the file name \"" + name.substr(0, 200) + "\"");
    return std::nullopt;
  }
  return EscapeDataString(name);
}

}  // namespace VantorSDK

// The cross-promotion catalogue: the maker's other apps with their icons and full-screen pictures, read
// from a JSON configuration and fetched into the file cache. Callers ask it for a weighted random icon or
// promotion unit among the entries whose files are on disk. A single-instance manager started by the
// own-ads adapter; its reading routine runs on its holder and yields a fixed step between entries. Main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "services/core/Singleton.h"
#include "services/promo/SelfAdIconData.h"
#include "services/promo/SelfAdUnit.h"
#include "services/promo/SelfAdUnitData.h"

namespace VantorSDK {

class SelfAdQuitDialog;

class SelfAd : public Singleton<SelfAd> {
  ENGINE_COMPONENT(SelfAd, "VantorSDK.SelfAd")

 public:
  static constexpr const char* SELFAD_ICON_SHOW = "selfAdIconShow";
  static constexpr const char* kDefaultConfPath = "/remote_config/conf/normal.conf";
  static constexpr const char* kDefaultIconPath = "/remote_config/icon/";
  static constexpr const char* kDefaultPicPath = "/remote_config/pic/";

  // The default endpoints: the catalogue base of ServicesEndpoints followed by the default paths.
  static std::string DefaultConfUrl();
  static std::string DefaultIconUrl();
  static std::string DefaultPicUrl();
  // A catalogue address on the maker's built-in host moved onto the services base when one is set (the
  // remote configuration names the maker's host; a local server serves the same paths).
  static std::string Rebase(const std::string& url);

  // Stores the endpoints (empty ones take the defaults) and fetches the configuration (3 retries); the
  // text is then read by FetchConfig. A second Init reads the catalogue afresh.
  void Init(const std::string& confUrl = "", const std::string& iconUrl = "", const std::string& picUrl = "");
  // Reads a configuration text into both lists (rebuilt from scratch), then switches the catalogue on
  // when "show" is "true" and starts the reward board.
  // `parsed` is the text as the download's worker read it, or null to read it here.
  engine::Routine FetchConfig(std::string content, std::shared_ptr<const nlohmann::json> parsed = nullptr);

  bool IsShowAd() const;
  std::vector<std::shared_ptr<SelfAdUnitData>> GetAvailableInstallAds() const;
  // A weighted random loaded icon (of appId when not empty; with needAdUnit, an icon with an id only when
  // its app has a loaded picture); broadcasts "selfAdIconShow" with it. Null when none qualifies.
  std::shared_ptr<SelfAdIconData> GetRandomIcon(const std::string& appId, bool needAdUnit);
  std::shared_ptr<SelfAdUnitData> GetAdUnitByBundleId(
      const std::string& bundleId, const std::vector<std::shared_ptr<SelfAdUnitData>>& list) const;
  std::shared_ptr<SelfAdUnitData> GetRandomAdUnit(const std::vector<std::shared_ptr<SelfAdUnitData>>& list);
  // A unit of a random loaded app for "quit" or "interstitial"; absent when nothing is loaded.
  std::optional<SelfAdUnit> GetAvaiableAd(const std::string& adType, bool portrait = true);
  // A unit of the icon's app (or of a random app when the icon has no id), its referrer naming the icon.
  std::optional<SelfAdUnit> GetAvaiableAd(const SelfAdIconData& iconData, bool portrait = true);

  // The weighted choice of every random pick: candidates by weight (negative counts as 0), r from draw.
  // The index of the first candidate whose running total exceeds r; -1 when the total is 0.
  static int ChooseWeighted(const std::vector<int32_t>& weights, const SelfAdUnitData::Draw& draw);
  // RFC 3986 escape of the text's UTF-8 bytes: unreserved characters stay, every other byte is %XX.
  static std::string EscapeDataString(const std::string& text);
  // A catalogue file name as one escaped path segment; absent (with a log line) when it holds "/", "\",
  // "..", or is empty.
  static std::optional<std::string> FileNameSegment(const std::string& name);

  bool inited() const { return inited_; }
  // A configuration text is being read (the reading routine has not ended yet).
  bool reading() const { return reading_; }
  const std::string& mConfUrl() const { return confUrl_; }
  const std::string& mIconUrl() const { return iconUrl_; }
  const std::string& mPicUrl() const { return picUrl_; }

  std::vector<std::shared_ptr<SelfAdIconData>> selfAdIconList;
  std::vector<std::shared_ptr<SelfAdUnitData>> selfAdUnitList;
  // Draws r for weighted choices; the shared random source unless a test sets it.
  SelfAdUnitData::Draw draw;
  // The promotion quit dialog once made; kept so a second quit request reuses or closes it.
  engine::Ref<SelfAdQuitDialog> quitDialog;

 private:
  bool inited_ = false;
  bool reading_ = false;
  std::string confUrl_;
  std::string iconUrl_;
  std::string picUrl_;
  engine::RoutineId fetchRoutine_{};
  int readGeneration_ = 0;  // a configuration text from an older Init is dropped
};

}  // namespace VantorSDK

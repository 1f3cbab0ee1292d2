// One record of the reward board: a promoted app, whether the player installed it and whether its reward
// was given, with what a reward screen shows. Saved, in a JSON array, under "AdRewardSave" by
// `AdRewardBoard`, which owns the list. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/store/JsonRecord.h"

namespace VantorSDK {

class SelfAdIconData;
class SelfAdUnitData;

struct AdRewardSave {
  static constexpr int32_t APP_STATE_NOT_INTALL = 1;
  static constexpr int32_t APP_STATE_INSTALLED = 2;
  static constexpr int32_t APP_STATE_REWARED = 3;

  std::string appId;
  int32_t state = APP_STATE_NOT_INTALL;
  std::string version = "1.0";
  std::string title;
  std::string desc;
  std::string url;
  std::string icon;
  int32_t reward = 0;
  JSON_RECORD(AdRewardSave, appId, state, version, title, desc, url, icon, reward)

  AdRewardSave() = default;
  // From a catalogue app and its icon (may be null): state 2 when the package is installed, else 1; the
  // link gets "&utm_source=<own id>&utm_campaign=more" as it is (not escaped).
  AdRewardSave(const SelfAdUnitData& app, const SelfAdIconData* icon);
};

}  // namespace VantorSDK

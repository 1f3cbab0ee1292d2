/*
 * Builds a board record from a catalogue app, taking its first state from the package list as last
 * filled.
 */
#include "services/promo/AdRewardSave.h"

#include "engine/platform/PlatformInfo.h"
#include "services/core/VantorUtils.h"
#include "services/promo/SelfAdIconData.h"
#include "services/promo/SelfAdUnitData.h"

namespace VantorSDK {

// The suffix starts with "&", so it continues a query already in app.url: "...?id=a" becomes
// "...?id=a&utm_source=...". The version keeps its default.
AdRewardSave::AdRewardSave(const SelfAdUnitData& app, const SelfAdIconData* iconData)
    : appId(app.id),
      state(VantorUtils::IsPackageInstalled(app.id) ? APP_STATE_INSTALLED : APP_STATE_NOT_INTALL),
      title(app.title),
      desc(app.desc),
      url(app.url + "&utm_source=" + engine::PlatformInfo::ApplicationId() + "&utm_campaign=more"),
      icon(iconData ? iconData->iconUrl : std::string()),
      reward(app.reward) {}

}  // namespace VantorSDK

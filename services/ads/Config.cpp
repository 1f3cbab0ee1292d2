/*
 * Loads the packaged JSON settings into a local record and hands it to the class-wide fields only
 * after the whole parse succeeds.
 */
#include "services/ads/Config.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Resources.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

void Config::Init() {
  VantorUtils::Log(std::string("VantorSDK Version:") + VERSION);
  auto text = engine::Resources::LoadText(kResourcePath);
  if (!text) return;  // the resource loader has said which file is missing
  // A parse that fails halfway can fill only this local, never the live settings.
  ConfigObject configObject;
  std::string error;
  if (!engine::FromJsonText(*text, configObject, &error)) {
    engine::Log::Error(std::string("[VantorSDK]:config resource ") + kResourcePath + " unreadable: " + error);
    return;
  }
  VantorUtils::Log("VantorSDK configObject:" + std::to_string(configObject.BannerPosition) + "..." +
                   std::to_string(configObject.AdOrientation));
  UpdateConfig(configObject);
}

// Values are taken as they come: BannerPosition 1 makes BannerAtTop true, 0 or 2 makes it false.
void Config::UpdateConfig(const ConfigObject& configObject) {
  BANNER_POSITION = configObject.BannerPosition;
  AD_ORIENTATION = configObject.AdOrientation;
}

}  // namespace VantorSDK

#include "services/ads/NetworkAdapters.h"

#include "engine/adnet/AdSimulator.h"
#include "services/ads/AdAdmob.h"
#include "services/ads/AdAdmob2.h"
#include "services/ads/AdAdmobBid.h"
#include "services/ads/AdFacebook.h"
#include "services/ads/AdFacebook2.h"
#include "services/ads/AdOrvex.h"

namespace VantorSDK {

NetworkSdks NetworkSdks::Of(engine::adnet::AdSimulator& simulator) {
  return {simulator.admob(), simulator.facebook(), simulator.orvex()};
}

std::shared_ptr<AdBase> MakeNetworkAdapter(const std::string& key, const NetworkSdks& sdks, bool forTest) {
  if (key == "admob") return std::make_shared<AdAdmob>(sdks.admob, forTest);
  if (key == "admob2") return std::make_shared<AdAdmob2>(sdks.admob, forTest);
  if (key == "admobbid") return std::make_shared<AdAdmobBid>(sdks.admob, forTest);
  if (key == "fb") return std::make_shared<AdFacebook>(sdks.facebook);
  if (key == "fb2") return std::make_shared<AdFacebook2>(sdks.facebook);
  if (key == "orv") return std::make_shared<AdOrvex>(sdks.orvex);
  return nullptr;
}

}  // namespace VantorSDK

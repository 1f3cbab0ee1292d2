// The first network's instance used while its bidding variant is on; the same adapter under its own
// provider key, so it reads its own ids and priorities. Made by the bootstrap instead of "admob".
#pragma once

#include "services/ads/AdAdmob.h"

namespace VantorSDK {

class AdAdmobBid : public AdAdmob {
 public:
  using AdAdmob::AdAdmob;
  std::string ToString() const override { return "admobbid"; }
};

}  // namespace VantorSDK

// A second, independently configured instance of the first network (a second set of unit ids under its
// own provider key). Made by the bootstrap when the bidding variant is off.
#pragma once

#include "services/ads/AdAdmob.h"

namespace VantorSDK {

class AdAdmob2 : public AdAdmob {
 public:
  using AdAdmob::AdAdmob;
  std::string ToString() const override { return "admob2"; }
};

}  // namespace VantorSDK

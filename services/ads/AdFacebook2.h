// A second, independently configured instance of the second network (its own unit ids and priorities
// under the provider key "fb2").
#pragma once

#include "services/ads/AdFacebook.h"

namespace VantorSDK {

class AdFacebook2 : public AdFacebook {
 public:
  using AdFacebook::AdFacebook;
  std::string ToString() const override { return "fb2"; }
};

}  // namespace VantorSDK

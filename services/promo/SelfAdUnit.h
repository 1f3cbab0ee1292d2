// What the cross-promotion catalogue hands a caller to show: one picture of one promoted app, with the
// store link to open when it is tapped. A plain value made by `SelfAdUnitData::GetAdAsset`; callers own
// their copies. Main thread.
#pragma once

#include <string>

namespace VantorSDK {

struct SelfAdUnit {
  std::string assetName;  // the chosen picture's file name, as the catalogue lists it
  std::string url;        // the app's store link with the referrer appended
  std::string texture;    // the chosen picture's local cache file path
};

}  // namespace VantorSDK

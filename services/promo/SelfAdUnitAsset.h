// One promotion picture of an app of the cross-promotion catalogue: file name, where it is fetched from
// (then its local cache path) and its weight. Owned by its `SelfAdUnitData` (shared, so a download that
// ends after a re-read finds it gone); its fetch completes on the frame loop's web poll.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace VantorSDK {

class SelfAdUnitAsset : public std::enable_shared_from_this<SelfAdUnitAsset> {
 public:
  SelfAdUnitAsset(const std::string& assetName, const std::string& assetUrl, int32_t priority)
      : assetName(assetName), assetUrl(assetUrl), priority(priority) {}

  // Uses the cached file when there is one that decodes as an image, else downloads it (delay 2.5, one
  // retry). A file that is no image is removed from the cache and the picture stays not loaded.
  void FetchPicture();
  bool isLoaded() const { return isLoaded_; }

  std::string assetName;
  std::string assetUrl;
  int32_t priority = 1;

 private:
  bool isLoaded_ = false;
};

}  // namespace VantorSDK

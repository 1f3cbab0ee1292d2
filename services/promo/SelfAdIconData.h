// One icon of the cross-promotion catalogue: its file name, where it is fetched from (then its local cache
// path), its weight and the package of the app it stands for. Owned by `SelfAd`'s icon list (shared, so a
// download that ends after a re-read finds it gone); its fetch completes on the frame loop's web poll.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace VantorSDK {

class SelfAdIconData : public std::enable_shared_from_this<SelfAdIconData> {
 public:
  static constexpr const char* AD_ICON_DOWNLOAD_COMPLETED = "AD_ICON_DOWNLOAD_COMPLETED";

  // iconUrl := url + icon (the file name must already be escaped for a URL by the caller).
  SelfAdIconData(const std::string& url, const std::string& icon, int32_t priority, const std::string& id);

  // Uses the cached file when there is one that decodes as an image, else downloads it (delay 0.2,
  // one retry); a fresh file is announced with "AD_ICON_DOWNLOAD_COMPLETED". A file that is no image is
  // removed from the cache and the icon stays not loaded.
  void FetchPicture();
  bool IsLoaded() const { return isLoaded_; }
  bool isLoaded() const { return isLoaded_; }
  std::string ToString() const;

  std::string icon;
  std::string iconUrl;
  int32_t priority = 1;
  std::string id;

 private:
  bool isLoaded_ = false;
};

}  // namespace VantorSDK

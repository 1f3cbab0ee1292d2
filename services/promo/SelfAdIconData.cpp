/*
 * Brings one icon's picture to disk and marks the icon loaded once the file has passed the image
 * check. iconUrl changes meaning on the way, from the remote address to the local path, so
 * FetchPicture must run while it still holds the address.
 */
#include "services/promo/SelfAdIconData.h"

#include "services/core/AssetDownloader.h"
#include "services/core/PubSub.h"
#include "services/core/VantorUtils.h"
#include "services/promo/PromoImage.h"

namespace VantorSDK {

SelfAdIconData::SelfAdIconData(const std::string& url, const std::string& icon, int32_t priority,
                               const std::string& id)
    : icon(icon), iconUrl(url + icon), priority(priority), id(id) {}

void SelfAdIconData::FetchPicture() {
  std::string cached = AssetDownloader::GetCachedAssetFilePath(iconUrl);
  // A broken cached file is deleted by this check and the code falls through to a fresh download.
  // A cache hit sends no broadcast.
  if (!cached.empty() && PromoImage::KeepIfImage(cached, "icon " + icon)) {
    isLoaded_ = true;
    iconUrl = cached;
    return;
  }
  AssetDownloader* downloader = AssetDownloader::Instance();
  if (!downloader) return;
  // The icon must already be owned by a shared_ptr; otherwise this is empty and the finished
  // download is ignored.
  std::weak_ptr<SelfAdIconData> weak = weak_from_this();
  downloader->DownloadFile(iconUrl, 0.2f, 1, [weak](const std::string& path) {
    std::shared_ptr<SelfAdIconData> self = weak.lock();
    // An icon dropped by a re-read of the catalogue is not brought back.
    if (!self || self->isLoaded_) return;
    if (!PromoImage::KeepIfImage(path, "icon " + self->icon)) return;
    VantorUtils::Log("FetchPicture _picture = " + self->iconUrl + ", localSavePath = " + path);
    self->isLoaded_ = true;
    self->iconUrl = path;
    SafeBroadcast<SelfAdIconData*>(AD_ICON_DOWNLOAD_COMPLETED, self.get());
  });
}

std::string SelfAdIconData::ToString() const {
  return "SelfAdIconData id: " + id + ", iconUrl: " + iconUrl +
         ", isLoaded: " + (isLoaded_ ? "True" : "False") + ", priority: " + std::to_string(priority);
}

}  // namespace VantorSDK

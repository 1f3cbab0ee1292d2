/*
 * Turns a picture's remote address into a local file path, at once from the cache or later in the
 * download callback; either way assetUrl is overwritten only after the file has passed the image
 * check.
 */
#include "services/promo/SelfAdUnitAsset.h"

#include "services/core/AssetDownloader.h"
#include "services/promo/PromoImage.h"

namespace VantorSDK {

void SelfAdUnitAsset::FetchPicture() {
  std::string cached = AssetDownloader::GetCachedAssetFilePath(assetUrl);
  if (!cached.empty() && PromoImage::KeepIfImage(cached, "picture " + assetName)) {
    isLoaded_ = true;
    assetUrl = cached;
    return;
  }
  AssetDownloader* downloader = AssetDownloader::Instance();
  if (!downloader) return;
  // Held weakly, so a pending download does not keep a dropped asset alive.
  std::weak_ptr<SelfAdUnitAsset> weak = weak_from_this();
  downloader->DownloadFile(assetUrl, 2.5f, 1, [weak](const std::string& path) {
    std::shared_ptr<SelfAdUnitAsset> self = weak.lock();
    if (!self || self->isLoaded_) return;
    if (!PromoImage::KeepIfImage(path, "picture " + self->assetName)) return;
    self->isLoaded_ = true;
    self->assetUrl = path;
  });
}

}  // namespace VantorSDK

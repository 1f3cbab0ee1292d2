#include "services/promo/PromoPicture.h"

#include "services/promo/PromoImage.h"

namespace VantorSDK {

std::string PromoPicture::FileUrlOf(const std::string& texture) {
  return texture.find("file:///") == std::string::npos ? "file:///" + texture : texture;
}

std::string PromoPicture::LoadInto(const std::string& fileUrl, engine::Node* view) {
  const std::string path = PromoImage::PathOfFileUrl(fileUrl);
  std::string error = PromoImage::Check(path);
  if (!error.empty()) return error;
  if (!view) return "no image view";
  if (!view->image) view->image.emplace();
  // One spelling of the URL ("file:///" and the absolute path), whatever the unit carried.
  view->image->sprite = "file://" + path;
  view->image->color = engine::Color::White();
  return {};
}

}  // namespace VantorSDK

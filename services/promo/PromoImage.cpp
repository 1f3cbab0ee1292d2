/*
 * Tells real pictures from broken or foreign files by their content, never by their name. Check
 * reads the whole file into memory, picks the PNG or JPEG test from the leading bytes, and passes
 * back an empty text for success or the reason for refusal. KeepIfImage builds on it and deletes a
 * refused file. The two tests differ in depth: a PNG is decoded completely, while a JPEG has its
 * headers and its last two bytes examined but no pixels decoded.
 */
#include "services/promo/PromoImage.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "engine/platform/Files.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {
namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

std::string CheckPng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    std::string why = image.message;
    png_image_free(&image);
    return "not a readable PNG (" + why + ")";
  }
  // The size test comes before the pixel buffer is allocated, so the header of a small file cannot
  // demand huge memory: at 4096 x 4096 with four bytes per pixel the buffer tops out at 64 MiB.
  if (image.width == 0 || image.height == 0 || image.width > PromoImage::kMaxSide ||
      image.height > PromoImage::kMaxSide) {
    png_image_free(&image);
    return "PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels";
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  // Decoding every row also proves the compressed data is whole.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return "PNG does not decode (" + why + ")";
  }
  // No png_image_free here: png_image_finish_read has already released the reader's state.
  return {};
}

// A JPEG is walked marker by marker up to its first frame header, whose size must be sensible.
std::string CheckJpeg(const std::string& bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // Starts behind the two bytes FF D8 that Check has matched.
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (b[at] != 0xFF) return "JPEG segment does not start with a marker";
    unsigned char marker = b[at + 1];
    // The length is big-endian and counts its own two bytes but not the marker's two. A segment at
    // offset 2 with length 16 therefore ends at 20, where the next marker must stand.
    size_t length = (static_cast<size_t>(b[at + 2]) << 8) | b[at + 3];
    if (length < 2 || at + 2 + length > bytes.size()) return "JPEG segment runs past the end";
    // C4, C8 and CC lie inside the frame range but carry no picture size, so they are stepped over
    // like other segments.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Seven bytes cover the length, the sample precision at offset 4, then height and width, so
      // the reads up to offset 8 stay inside the segment.
      if (length < 7) return "JPEG frame header too short";
      int height = (b[at + 5] << 8) | b[at + 6];
      int width = (b[at + 7] << 8) | b[at + 8];
      if (width == 0 || height == 0 || width > PromoImage::kMaxSide || height > PromoImage::kMaxSide)
        return "JPEG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
      if (b[bytes.size() - 2] != 0xFF || b[bytes.size() - 1] != 0xD9) return "JPEG is cut short";
      return {};
    }
    at += 2 + length;
  }
  return "JPEG without a frame";
}

}  // namespace

std::string PromoImage::Check(const std::string& path) {
  std::string bytes;
  if (path.empty() || !engine::Files::ReadAll(path, bytes)) return "cannot read the file";
  if (bytes.size() >= 8 && static_cast<unsigned char>(bytes[0]) == 0x89 && bytes.compare(1, 3, "PNG") == 0)
    return CheckPng(bytes);
  if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8)
    return CheckJpeg(bytes);
  return "neither PNG nor JPEG";
}

bool PromoImage::KeepIfImage(const std::string& path, const std::string& what) {
  std::string why = Check(path);
  if (why.empty()) return true;
  VantorUtils::Log("SelfAd cached file for " + what + " is no picture (" + why + "); removed from the cache");
  engine::Files::Remove(path);
  return false;
}

std::string PromoImage::PathOfFileUrl(const std::string& url) {
  if (!StartsWith(url, "file://")) return url;
  std::string path = url.substr(7);
  size_t slashes = 0;
  while (slashes < path.size() && path[slashes] == '/') ++slashes;
  return "/" + path.substr(slashes);
}

}  // namespace VantorSDK

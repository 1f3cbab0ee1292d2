#include "services/promo/PromoImage.h"

#include <png.h>
#ifndef MAHJONG_PROMO_NO_JPEG
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#endif

#include <csetjmp>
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
  return {};
}

#ifdef MAHJONG_PROMO_NO_JPEG
// The browser build has no libjpeg, and a picture that was not decoded is never given to a view: a
// JPEG there is refused like a damaged one.
std::string CheckJpeg(const std::string&) {
  return "JPEG pictures cannot be checked in this build";
}
#else
// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the decode.
struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
  // A warning that pixel data was lost (the decoder filled it in): the picture is damaged.
  bool damaged;
};

void JpegErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

void JpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace lines
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  switch (info->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
      if (!errors->damaged) (*info->err->format_message)(info, errors->message);
      errors->damaged = true;
      break;
    default:
      break;  // harmless (an unknown JFIF revision, a bad colour profile): the pixels are whole
  }
}

// Decodes the whole JPEG, row by row into one buffer of libjpeg's own pool (nothing of ours needs
// unwinding when it jumps back). Empty when every pixel decodes; otherwise why not.
std::string CheckJpeg(const std::string& bytes) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = JpegErrorExit;
  errors.mgr.emit_message = JpegMessage;
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&info);
    return std::string("JPEG does not decode (") + errors.message + ")";
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const JDIMENSION width = info.image_width, height = info.image_height;
  if (width == 0 || height == 0 || width > PromoImage::kMaxSide || height > PromoImage::kMaxSide) {
    jpeg_destroy_decompress(&info);
    return "JPEG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  }
  jpeg_start_decompress(&info);
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * info.output_components, 1);
  while (info.output_scanline < info.output_height && !errors.damaged) jpeg_read_scanlines(&info, row, 1);
  if (!errors.damaged) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (errors.damaged) return std::string("JPEG is damaged (") + errors.message + ")";
  return {};
}
#endif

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
  std::string out = "/";
  out.append(path, slashes);
  return out;
}

}  // namespace VantorSDK

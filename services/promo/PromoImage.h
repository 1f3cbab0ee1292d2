// Checks that a downloaded catalogue file is a picture the front-end can draw (a PNG or a JPEG that
// decodes whole, of sensible size), and removes cache files that are not. The promotion code never
// hands a file that fails here to a view. Static; any thread.
#pragma once

#include <string>

namespace VantorSDK {

class PromoImage {
 public:
  // Largest side accepted, in pixels: a bigger picture is refused rather than decoded.
  static constexpr int kMaxSide = 4096;

  // Empty when the file decodes as an image; otherwise why not.
  static std::string Check(const std::string& path);
  // Check, and on failure removes the file with a log line naming what it was for. True when it is fine.
  static bool KeepIfImage(const std::string& path, const std::string& what);

  // "file:///a/b" and "file:////a/b" -> "/a/b"; any other text is returned as it is.
  static std::string PathOfFileUrl(const std::string& url);
};

}  // namespace VantorSDK

// A downloaded catalogue picture is checked before any view is given it: any bytes in the cache file are
// either accepted as a PNG or JPEG or refused and removed from the cache, without crashing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "services/promo/PromoImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    engine::Log::SetOutputSink(nullptr);
    char dir[] = "/tmp/fuzz-image-XXXXXX";
    return std::string(::mkdtemp(dir) ? dir : "/tmp") + "/picture";
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    // A plain write: the atomic one syncs the disk on every input.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return 0;
  }
  const bool kept = VantorSDK::PromoImage::KeepIfImage(file, "fuzz");
  if (kept) {
    const bool png = size >= 8 && data[0] == 0x89 && bytes.substr(1, 3) == "PNG";
    const bool jpeg = size >= 4 && data[0] == 0xFF && data[1] == 0xD8;
    if (!png && !jpeg) __builtin_trap();  // only the two formats the front-end draws
    if (!engine::Files::Exists(file)) __builtin_trap();
  } else if (engine::Files::Exists(file)) {
    __builtin_trap();  // a refused picture leaves the cache
  }
  return 0;
}

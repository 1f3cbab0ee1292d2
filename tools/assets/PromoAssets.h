// Paints the sample cross-promotion catalogue's pictures and icons (resources/Services/selfad/
// catalogue.json) into selfad/pic/ and selfad/icon/. Called by the assets command at build time.
#pragma once

#include <filesystem>
#include <string>

namespace tools::assets {

inline constexpr int kPromoIconPx = 180;

// Every picture and icon the catalogue lists; false with the reason when the catalogue cannot be read or
// a file cannot be written.
bool WritePromoAssets(const std::filesystem::path& catalogue, const std::filesystem::path& outDir,
                      std::string& error);

}  // namespace tools::assets

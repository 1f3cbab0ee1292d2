// Where the generator reads its fonts and what it writes below the output folder. Shared by the
// generator, the checks and (through the README) the front-end.
#pragma once

#include <array>
#include <filesystem>

namespace tools::assets {

inline const std::filesystem::path kTileFont = "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf";
inline const std::filesystem::path kUiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kUiBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const std::filesystem::path kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

inline constexpr const char* kTileBodyName = "g_bg_medium.png";
inline constexpr const char* kSoundDir = "StreamingAssets/Sound";
inline constexpr const char* kMusicName = "music_play.ogg";
inline constexpr const char* kManifestName = "manifest.txt";
inline constexpr const char* kFontsName = "fonts.txt";

// The sixteen effect files the sound managers load, in their order.
inline constexpr std::array<const char*, 16> kEffectFiles{
    "match.mp3",           "pickup.mp3",         "se_blockani.wav",    "se_blockdown.wav",
    "se_blockreset.wav",   "se_blockup.wav",     "se_blockwrong.wav",  "se_btnclick.wav",
    "se_clearpopup.wav",   "se_dailyreward.wav", "se_gethint.wav",     "se_hintin.wav",
    "se_packageclear.wav", "se_questcomp.wav",   "se_questreward.wav", "se_usehint.wav",
};

}  // namespace tools::assets

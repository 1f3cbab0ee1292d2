#include "tools/assets/TileTheme.h"

namespace tools::assets {

namespace {

// The array's length comes from the looks written here; the check below holds it to the theme table.
// Two measures hold for every look: the side band next to the top face stays clearly darker than the
// face (about 2:1), so where a tile sits on a lower one its outline reads, free or blocked; and the face
// is light enough that the blocked tint (135/255) drops it as far as on ivory.
constexpr auto kLooks = std::to_array<TileTheme>({
    {
        TileThemeTable::kThemes[0],
        Hex(0xFFFBF0),
        Hex(0xF1E6CC),
        Hex(0xFFFFFF),
        Hex(0xC9B58C),
        Hex(0x8C7550),
        1.2f,
        {{{7, Hex(0xC4A878), Hex(0xAE915F)}, {16, Hex(0x2F8A62), Hex(0x175239)}}},
        Hex(0x0E2A1E, 0.55f),
        {Hex(0x1B2540), Hex(0xB3202B), Hex(0x117A40), Hex(0x1F4FA3), Hex(0xC2306E), Hex(0x6B3BA5),
         Hex(0xB07A0A), Hex(0xD45A14), Hex(0x1D7FC0), Hex(0x8C4A1A)},
        true,
        0.0f,
        0.55f,
    },
    {
        TileThemeTable::kThemes[1],
        Hex(0xEEF9F1),
        Hex(0xCBE8D5),
        Hex(0xF7FFF9),
        Hex(0x8DB59B),
        Hex(0x3E7458),
        1.2f,
        {{{5, Hex(0x6A9E80), Hex(0x5B8F71)}, {16, Hex(0x3C8A64), Hex(0x124A33)}}},
        Hex(0x06251A, 0.6f),
        {Hex(0x123128), Hex(0xA8142E), Hex(0x0B5A37), Hex(0x173E8C), Hex(0xB0215E), Hex(0x5B2B93),
         Hex(0x8E5D00), Hex(0xB9470C), Hex(0x17699E), Hex(0x70380F)},
        true,
        0.0f,
        0.5f,
    },
    {
        TileThemeTable::kThemes[2],
        Hex(0xFFFFFF),
        Hex(0xFFFFFF),
        Hex(0xFFFFFF),
        Hex(0xD8D8D8),
        Hex(0x000000),
        2.6f,
        {{{3, Hex(0x000000), Hex(0x000000)}, {16, Hex(0x3A3A3A), Hex(0x111111)}}},
        Hex(0x000000, 0.9f),
        {Hex(0x000000), Hex(0xE00000), Hex(0x00861F), Hex(0x0036E6), Hex(0xE0007E), Hex(0x7A12D4),
         Hex(0xA86A00), Hex(0xF05A00), Hex(0x0088D8), Hex(0x8A3A00)},
        false,
        1.0f,
        0.0f,
    },
});

constexpr bool LooksFollowTheTable() {
  for (size_t i = 0; i < kLooks.size(); ++i)
    if (kLooks[i].row.folder != TileThemeTable::kThemes[i].folder) return false;
  return true;
}
static_assert(kLooks.size() == TileThemeTable::kThemes.size(), "one look per row of the theme table");
static_assert(LooksFollowTheTable(), "the looks are in the theme table's order");

}  // namespace

const std::array<TileTheme, TileThemeTable::kCount>& TileThemes() {
  return kLooks;
}

}  // namespace tools::assets

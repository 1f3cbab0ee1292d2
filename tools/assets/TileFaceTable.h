// The order of the tile faces in every theme folder (file 00.png is face 0, the first pair a deal hands
// out). Read by the face painter, the contact sheets and the checks.
#pragma once

#include <array>

namespace tools::assets {

enum class Suit { Dots, Bamboo, Characters, Wind, Dragon, Flower, Season };

struct TileFace {
  char32_t codepoint;  // in the Mahjong Tiles block
  Suit suit;
  int number;  // 1-9 for the numbered suits, 1-4 (or 1-3 for dragons) otherwise
  const char* name;
};

// Counting suits first: the smallest boards only use the first faces, and dots and bamboo read without
// knowing Chinese numerals. Flowers and seasons, the most detailed pictures, come last.
inline constexpr std::array<TileFace, 42> kTileFaces{{
    {0x1F019, Suit::Dots, 1, "1 dot"},
    {0x1F01A, Suit::Dots, 2, "2 dots"},
    {0x1F01B, Suit::Dots, 3, "3 dots"},
    {0x1F01C, Suit::Dots, 4, "4 dots"},
    {0x1F01D, Suit::Dots, 5, "5 dots"},
    {0x1F01E, Suit::Dots, 6, "6 dots"},
    {0x1F01F, Suit::Dots, 7, "7 dots"},
    {0x1F020, Suit::Dots, 8, "8 dots"},
    {0x1F021, Suit::Dots, 9, "9 dots"},
    {0x1F010, Suit::Bamboo, 1, "1 bamboo"},
    {0x1F011, Suit::Bamboo, 2, "2 bamboo"},
    {0x1F012, Suit::Bamboo, 3, "3 bamboo"},
    {0x1F013, Suit::Bamboo, 4, "4 bamboo"},
    {0x1F014, Suit::Bamboo, 5, "5 bamboo"},
    {0x1F015, Suit::Bamboo, 6, "6 bamboo"},
    {0x1F016, Suit::Bamboo, 7, "7 bamboo"},
    {0x1F017, Suit::Bamboo, 8, "8 bamboo"},
    {0x1F018, Suit::Bamboo, 9, "9 bamboo"},
    {0x1F007, Suit::Characters, 1, "1 character"},
    {0x1F008, Suit::Characters, 2, "2 characters"},
    {0x1F009, Suit::Characters, 3, "3 characters"},
    {0x1F00A, Suit::Characters, 4, "4 characters"},
    {0x1F00B, Suit::Characters, 5, "5 characters"},
    {0x1F00C, Suit::Characters, 6, "6 characters"},
    {0x1F00D, Suit::Characters, 7, "7 characters"},
    {0x1F00E, Suit::Characters, 8, "8 characters"},
    {0x1F00F, Suit::Characters, 9, "9 characters"},
    {0x1F000, Suit::Wind, 1, "east wind"},
    {0x1F001, Suit::Wind, 2, "south wind"},
    {0x1F002, Suit::Wind, 3, "west wind"},
    {0x1F003, Suit::Wind, 4, "north wind"},
    {0x1F004, Suit::Dragon, 1, "red dragon"},
    {0x1F005, Suit::Dragon, 2, "green dragon"},
    {0x1F006, Suit::Dragon, 3, "white dragon"},
    {0x1F022, Suit::Flower, 1, "plum"},
    {0x1F023, Suit::Flower, 2, "orchid"},
    {0x1F024, Suit::Flower, 3, "bamboo flower"},
    {0x1F025, Suit::Flower, 4, "chrysanthemum"},
    {0x1F026, Suit::Season, 1, "spring"},
    {0x1F027, Suit::Season, 2, "summer"},
    {0x1F028, Suit::Season, 3, "autumn"},
    {0x1F029, Suit::Season, 4, "winter"},
}};

}  // namespace tools::assets

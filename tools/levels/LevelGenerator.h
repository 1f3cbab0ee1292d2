// Makes the twenty-three level packs from one fixed seed: a difficulty curve per pack (tile budget and
// layer count rising over the levels), a rotation of shape families, and a search over shape variants
// that keeps only layouts clearing the checker's bar, dealability with the game's dealer included. Run by
// `mahjong-tool levels generate`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/rules/LevelLayout.h"
#include "tools/levels/LevelPacks.h"
#include "tools/levels/LevelShapes.h"

namespace tools::levels {

inline constexpr std::uint64_t kGeneratorSeed = 0x4D4A3230'32340611ull;

// How one pack's levels grow: budgets at its first and last level, and the families it draws from.
struct PackPlan {
  std::vector<ShapeFamily> families;
  double tilesFirst = 24;
  double tilesLast = 40;
  double layersFirst = 1;
  double layersLast = 2;
  double blockedFirst = 0.55;  // share of tiles blocked on the full board
  double blockedLast = 0.6;
  bool walkAlphabet = false;  // letters follow the level index (A..Z, then two-letter words)
  // The share of random players meant to clear the board at the first and last level. Among the
  // layouts that meet the bar the one measured closest to it is kept; 1 takes the first that meets it.
  double clearFirst = 1;
  double clearLast = 1;
};

PackPlan PlanFor(const PackInfo& pack);

struct GeneratedLevel {
  game::LevelLayout layout;
  ShapeFamily family = ShapeFamily::Pyramid;
  int targetTiles = 0;
};

class LevelDealing;

// The levels of one pack; fails (empty result, reason in error) only when no variant met the bar. Every
// kept layout passed the checker's sample of real deals (through `dealing`, or a dealer of its own when
// null). levelCount < 0 makes the whole pack; a smaller count makes its first levels, the same bytes.
std::vector<GeneratedLevel> GeneratePack(const PackInfo& pack, std::string* error,
                                         LevelDealing* dealing = nullptr, int levelCount = -1);

// The file text of a pack: one level line each, "\n" after every line.
std::string PackText(const std::vector<GeneratedLevel>& levels);

// Writes every pack under outDir (normal/ and daily/); a summary line per pack goes to log when given, in
// pack order. levelCount > 0 writes only the first levels of each pack (the same lines the whole pack
// starts with). `jobs` packs are made side by side (0: one per core); `progress`, when given, gets a line
// as each pack is made.
bool GeneratePacks(const std::filesystem::path& outDir, std::FILE* log, int levelCount = -1, int jobs = 0,
                   std::FILE* progress = nullptr);

}  // namespace tools::levels

// The bar every packaged layout must clear, and the per-pack report of `mahjong-tool levels check`:
// structure (even count, no overlap, rows and columns the freedom rule can handle, stacked layers that
// rest on each other), fit on a portrait phone, clearability, no repeats, and the difficulty curve.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/LevelLayout.h"
#include "tools/levels/LevelClearing.h"
#include "tools/levels/LevelDealing.h"
#include "tools/levels/LevelPacks.h"
#include "tools/levels/LevelPlayers.h"

namespace tools::levels {

inline constexpr double kMinBoardScale = 0.7;  // a tile at least 56 units wide on the 720-unit canvas
inline constexpr int kMaxAnchorRow = 14;       // a tile covers its anchor row and the next of the 16
inline constexpr int kMaxAnchorColumn = 34;    // a tile covers its anchor column and the next of the 36
// The real dealer's first attempt may dead-end on fewer than this share of deals of a layout; every dead
// end costs a visible redeal and spends the budget that leads to a restart.
inline constexpr double kMaxDeadEndShare = 0.05;
inline constexpr int kDefaultDeals = 200;
// Below this many deals a 5% share is a handful of dead ends and cannot be told from chance: smaller
// samples judge restarts only.
inline constexpr int kMinDealsForShare = 100;
// The difficulty figure: deals per layout and games of each player per deal.
inline constexpr int kDefaultPlayDeals = 4;
inline constexpr int kDefaultPlayers = 25;
// The difficulty bar. The careful player clears at least this share of every board's games (judged
// from kMinGamesForShare games on); a first pack stays gentle; the random players' share falls pack by
// pack, a step back of at most kMaxClearStepBack now and then (at most kMaxClearStepBacks of them; a
// rise within kClearShareNoise is no step back).
inline constexpr double kMinCarefulShare = 0.9;
inline constexpr int kMinGamesForShare = 20;
inline constexpr double kMinFirstPackClear = 0.95;
inline constexpr double kMaxClearStepBack = 0.03;
inline constexpr int kMaxClearStepBacks = 4;
inline constexpr double kClearShareNoise = 0.01;

enum class LayoutFault {
  Unreadable,    // a character other than digits and ",", a row or a line longer than the grid allows
  FieldCount,    // not exactly 144 fields
  CellValue,     // a cell other than 0 or 1
  Empty,         // no tile at all
  OddCount,      // an odd number of tiles (the dealer would drop one)
  TooManyTiles,  // more tiles than the nine layers hold without overlapping (the game refuses the line)
  Overlap,       // two anchors of one layer less than two rows and two columns apart
  RowRange,      // anchor row outside 0..14
  ColumnRange,   // anchor column outside 0..34
  WrapAround,    // a freedom-rule offset wraps onto a tile of the neighbouring row
  LayerGap,      // an empty layer below an occupied one
  Floating,      // a tile above layer 0 that rests on nothing
  TooWide,       // the board scale would fall below 0.7
  NotClearable,  // no removal order found that empties the board
  Careless,      // the careful player clears too few of its games
  DeadEnds,      // the dealer's first attempt dead-ends too often
  Restart,       // some deal spent the whole redeal budget and restarted the game
};

const char* LayoutFaultName(LayoutFault fault);

struct LayoutViolation {
  LayoutFault fault;
  std::string detail;
};

struct LayoutMetrics {
  int tiles = 0;
  int layers = 0;
  double widthTiles = 0;   // from the leftmost to the rightmost tile edge, in whole tiles
  double heightTiles = 0;  // from the top to the bottom tile edge, in whole tiles
  double scale = 0;        // what AutoScale gives
  double blocked = 0;      // share of tiles not free on the full board
  ClearingReport clearing;
  DealabilityReport dealing;  // empty (no deals) when the checker ran without the dealer
  PlayReport play;            // empty (no games) when the checker ran without the players
};

LayoutMetrics MeasureLayout(const game::LevelLayout& layout);

// Structure and fit only (fast): everything but clearability.
std::vector<LayoutViolation> CheckStructure(const game::LevelLayout& layout);

// The whole bar for one layout; `seed` drives the removal simulation.
std::vector<LayoutViolation> CheckLayout(const game::LevelLayout& layout, std::uint64_t seed,
                                         LayoutMetrics* metrics = nullptr);

// The whole bar for one level line: the text format first, then the layout.
std::vector<LayoutViolation> CheckLine(const std::string& line, std::uint64_t seed,
                                       LayoutMetrics* metrics = nullptr);

// The seed of the removal simulation of one level, shared by checker and generator.
std::uint64_t ClearingSeed(const std::string& packName, int levelIndex);

// The seed of deal `deal` of one level, shared by checker and generator so both see the same deals.
std::uint64_t DealSeed(const std::string& packName, int levelIndex, int deal);

// The dealability bar for one sample (empty when it passes or holds no deals).
std::vector<LayoutViolation> CheckDealing(const DealabilityReport& dealing);

// The careful player's bar for one level's games (empty when it passes or too few games were played).
std::vector<LayoutViolation> CheckPlay(const PlayReport& play);

struct CheckOptions {
  int deals = kDefaultDeals;  // real deals per layout; 0 skips the dealer
  // Deals the players play per layout; 0 (the default here) skips the players, which cost far more than
  // the layout checks. `levels check` asks for kDefaultPlayDeals unless told otherwise.
  int playDeals = 0;
  int players = kDefaultPlayers;  // games of each player per deal
  int jobs = 0;                   // packs checked side by side; 0: one per core
};

// The threads a run of `jobs` (0: one per core) uses for `tasks` pieces of work.
int WorkerCount(int jobs, std::size_t tasks);

struct FileReport {
  PackInfo pack;
  bool found = false;
  std::vector<LayoutMetrics> levels;  // one per level line, in order
  std::vector<std::string> violations;

  double MeanTiles(std::size_t from, std::size_t to) const;  // over levels [from, to)
  double MeanLayers(std::size_t from, std::size_t to) const;
  double MeanBlocked(std::size_t from, std::size_t to) const;
  double WorstDeadEndShare() const;  // over the levels that were dealt
  double MeanDeadEndShare() const;
  int Restarts() const;  // deals that restarted, over all levels
  // The players' clear shares over the levels that were played (mean, lowest, highest).
  double MeanRandomShare() const;
  double MinRandomShare() const;
  double MaxRandomShare() const;
  double MeanCarefulShare() const;
  double MinCarefulShare() const;
  PlayReport PlayTotals() const;  // the games of every level added up
};

struct PackReport {
  CheckOptions options;
  std::vector<FileReport> files;
  std::vector<std::string> curveViolations;

  int ViolationCount() const;
  bool ok() const { return ViolationCount() == 0; }
};

// `dealing` samples the real dealer; null (or options.deals 0) leaves dealability out. `players` plays
// the dealt boards; null (or options.playDeals 0) leaves the difficulty figure out.
FileReport CheckPackFile(const PackInfo& pack, const std::filesystem::path& file,
                         const CheckOptions& options = {}, LevelDealing* dealing = nullptr,
                         LevelPlayers* players = nullptr);

// The seeds of the players' deals and games on one level, shared by checker and generator.
std::uint64_t PlayDealSeed(const std::string& packName, int levelIndex);
std::uint64_t PlaySeed(const std::string& packName, int levelIndex);
// Checks every pack under dir (normal/ and daily/) and the difficulty curve across them; with deals, the
// real dealer deals the layouts' tile places (no game screen involved).
// `progress` hears of each pack as it is done (from the worker that checked it, one call at a time, in
// the order they finish), with the count done so far and of all.
using PackProgress = std::function<void(const FileReport& pack, int done, int total)>;
PackReport CheckPackDir(const std::filesystem::path& dir, const CheckOptions& options = {},
                        const PackProgress& progress = {});
void PrintPackReport(const PackReport& report, std::FILE* out);
// The curve across the packs of a report (tiles, layers, blocking and, where the players ran, the
// random players' clear share) into report.curveViolations; CheckPackDir runs it.
void CheckCurves(PackReport& report);
// The difficulty table alone: per pack the players' clear shares, dead ends met and shuffle rescues.
void PrintDifficulty(const PackReport& report, std::FILE* out);

}  // namespace tools::levels

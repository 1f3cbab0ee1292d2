#include "tools/levels/LevelChecker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "game/rules/BoardGeometry.h"
#include "game/rules/LevelLine.h"
#include "tools/levels/LevelRandom.h"

namespace tools::levels {

using game::BoardGeometry;
using game::LevelLayout;
using game::LevelLine;
using game::TileAnchor;

// The words end up in the violation text that CheckPackFile builds. The switch has no default, so
// a compiler that warns about unhandled enumerators points at a newly added fault; the question
// mark after it covers a value outside the enum.
const char* LayoutFaultName(LayoutFault fault) {
  switch (fault) {
    case LayoutFault::Unreadable:
      return "unreadable";
    case LayoutFault::FieldCount:
      return "field count";
    case LayoutFault::CellValue:
      return "cell value";
    case LayoutFault::Empty:
      return "empty";
    case LayoutFault::OddCount:
      return "odd count";
    case LayoutFault::TooManyTiles:
      return "too many tiles";
    case LayoutFault::Overlap:
      return "overlap";
    case LayoutFault::RowRange:
      return "row range";
    case LayoutFault::ColumnRange:
      return "column range";
    case LayoutFault::WrapAround:
      return "wrap-around";
    case LayoutFault::LayerGap:
      return "layer gap";
    case LayoutFault::Floating:
      return "floating";
    case LayoutFault::TooWide:
      return "too wide";
    case LayoutFault::NotClearable:
      return "not clearable";
    case LayoutFault::DeadEnds:
      return "dead ends";
    case LayoutFault::Careless:
      return "careful player";
    case LayoutFault::Restart:
      return "restart";
  }
  return "?";
}

namespace {

// Gives layer, row and column as stored, counted from zero, unlike the level numbers in the
// reports, which start at one.
std::string Where(const TileAnchor& t) {
  std::ostringstream s;
  s << "layer " << t.layer << " row " << t.row << " column " << t.column;
  return s.str();
}

// Formats through snprintf, which cuts off at the buffer size instead of running past it; the
// values passed here are scales, means and percentages, which need far fewer than 31 characters.
std::string Fixed(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Tiles per layer by coordinate, for the wrap test (which must use raw coordinates as the board does).
class CoordinateSets {
 public:
  // The layer indexes the array directly, so the tiles' layers must lie between 0 and kLayers - 1.
  explicit CoordinateSets(const std::vector<TileAnchor>& tiles) {
    for (const TileAnchor& t : tiles) sets_[t.layer].insert(t.Coordinate());
  }
  bool Has(int layer, int coordinate) const { return sets_[layer].count(coordinate) > 0; }

 private:
  std::array<std::set<int>, BoardGeometry::kLayers> sets_;
};

}  // namespace

// Fills the measures that need no simulation. The clearing, dealing and play results stay at their
// defaults here and are filled in later by CheckLayout and CheckPackFile.
LayoutMetrics MeasureLayout(const LevelLayout& layout) {
  LayoutMetrics m;
  m.tiles = static_cast<int>(layout.TileCount());
  m.layers = layout.TotalLayers();
  // A layout without tiles has no bounds to measure, so the fields below keep their defaults.
  if (layout.Empty()) return m;
  const game::BoardBounds bounds = BoardGeometry::BoundsOf(layout);
  // Grid steps are half a tile and a tile covers two of them, so the difference between the bounds
  // grows by 2 before it is halved: bounds 10 columns apart give (10 + 2) / 2 = 6 tiles. Dividing
  // by 2.0 keeps half tiles, so 11 apart gives 6.5.
  m.widthTiles = (bounds.endColumn - bounds.beginColumn + 2) / 2.0;
  m.heightTiles = (bounds.endRow - bounds.beginRow + 2) / 2.0;
  m.scale = BoardGeometry::Fit(layout).scale;
  m.blocked = BlockedShare(layout);
  return m;
}

// Collects the violations of one layout instead of stopping at the first, so one layout can yield
// several entries, even of the same kind. Only an empty layout ends the check early, since the
// tests below need tiles.
std::vector<LayoutViolation> CheckStructure(const LevelLayout& layout) {
  std::vector<LayoutViolation> out;
  const std::vector<TileAnchor>& tiles = layout.Anchors();
  if (tiles.empty()) {
    out.push_back({LayoutFault::Empty, "no tiles"});
    return out;
  }
  // Tiles leave the board in pairs, so an odd number could never be cleared completely.
  if (tiles.size() % 2 != 0) out.push_back({LayoutFault::OddCount, std::to_string(tiles.size()) + " tiles"});

  // Remembers whether rows and columns are all in range; the wrap test further down is skipped
  // otherwise, because a coordinate made from an out-of-range column no longer tells which row it
  // belongs to.
  bool rangeOk = true;
  for (const TileAnchor& t : tiles) {
    if (t.row < 0 || t.row > kMaxAnchorRow) {
      out.push_back({LayoutFault::RowRange, Where(t)});
      rangeOk = false;
    }
    if (t.column < 0 || t.column > kMaxAnchorColumn) {
      out.push_back({LayoutFault::ColumnRange, Where(t)});
      rangeOk = false;
    }
  }

  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // Starting at i + 1 visits each pair once and never compares a tile with itself. The work
    // grows with the square of the tile count, which is why CheckLine turns away oversized layouts
    // first.
    for (std::size_t j = i + 1; j < tiles.size(); ++j) {
      const TileAnchor& a = tiles[i];
      const TileAnchor& b = tiles[j];
      // A tile covers two by two grid steps, so two tiles on a layer collide when both distances
      // are below 2. Anchors at row 4 column 6 and row 5 column 7 overlap; move the second to
      // column 8 and the tiles only touch.
      if (a.layer == b.layer && std::abs(a.row - b.row) < 2 && std::abs(a.column - b.column) < 2) {
        out.push_back({LayoutFault::Overlap, Where(a) + " and column " + std::to_string(b.column) + " row " +
                                                 std::to_string(b.row)});
      }
    }
  }

  // The two counts differ when a layer below the topmost used one holds no tiles.
  if (layout.TotalLayers() != layout.LayerSpan()) {
    out.push_back({LayoutFault::LayerGap, std::to_string(layout.TotalLayers()) + " layers used of " +
                                              std::to_string(layout.LayerSpan())});
  }

  for (const TileAnchor& t : tiles) {
    // The bottom layer lies on the table and needs no support.
    if (t.layer == 0) continue;
    const bool rests = std::any_of(tiles.begin(), tiles.end(), [&](const TileAnchor& u) {
      // One tile directly below that shares at least a quarter of the footprint is enough:
      // distances of at most 1 in both directions. A tile at row 4 column 6 rests on one at row 5
      // column 7, but not on one at row 4 column 8. Layers further down do not count.
      return u.layer == t.layer - 1 && std::abs(u.row - t.row) <= 1 && std::abs(u.column - t.column) <= 1;
    });
    if (!rests) out.push_back({LayoutFault::Floating, Where(t)});
  }

  if (rangeOk) {
    const CoordinateSets sets(tiles);
    for (const TileAnchor& t : tiles) {
      const int c = t.Coordinate();
      // Shared by both neighbour tests below; it names the tile whose offset runs over the row's
      // edge and the layer on which it hits something.
      auto report = [&](const game::GridOffset& o, int layer) {
        out.push_back({LayoutFault::WrapAround, Where(t) + ": offset " + std::to_string(o.coordinate) +
                                                    " lands on a tile of layer " + std::to_string(layer) +
                                                    " in the neighbouring row"});
      };
      // Side neighbours block on the tile's own layer, so only that layer is searched. An offset
      // counts when it leaves the row and also hits a tile: on the raw coordinate, that tile in
      // the next row would look like a neighbour.
      for (const auto* set : {&BoardGeometry::kLeftOffsets, &BoardGeometry::kRightOffsets}) {
        for (const auto& o : *set) {
          if (BoardGeometry::Wraps(t.column, o) && sets.Has(t.layer, c + o.coordinate)) report(o, t.layer);
        }
      }
      for (const auto& o : BoardGeometry::kTopOffsets) {
        if (!BoardGeometry::Wraps(t.column, o)) continue;
        // Tiles above can cover from any higher layer, so each one up to the last is searched, not
        // just the next. One offset can therefore report several layers.
        for (int layer = t.layer + 1; layer < BoardGeometry::kLayers; ++layer) {
          if (sets.Has(layer, c + o.coordinate)) report(o, layer);
        }
      }
    }
  }

  const double scale = BoardGeometry::Fit(layout).scale;
  // The wider or taller the board, the smaller the scale that fits it; a scale exactly at the bar
  // passes.
  if (scale < kMinBoardScale) {
    out.push_back({LayoutFault::TooWide, "scale " + Fixed(scale, 3) + " below " + Fixed(kMinBoardScale, 2)});
  }
  return out;
}

// Adds the clearing simulation to the structural checks and hands the measures back through
// metrics, which may be null. The measures are written even when there are violations, so a faulty
// level still shows up in the pack's figures.
std::vector<LayoutViolation> CheckLayout(const LevelLayout& layout, std::uint64_t seed,
                                         LayoutMetrics* metrics) {
  std::vector<LayoutViolation> out = CheckStructure(layout);
  LayoutMetrics m = MeasureLayout(layout);
  // The simulation also runs on layouts with structural faults, so one level can be reported for
  // both; an empty one already has its Empty entry.
  if (!layout.Empty()) {
    m.clearing = SimulateClearing(layout, seed);
    if (!m.clearing.clearable)
      out.push_back({LayoutFault::NotClearable, "every removal order tried got stuck"});
  }
  if (metrics) *metrics = m;
  return out;
}

// Checks one line of text from parsing to clearing. An unreadable line or one with too many tiles
// ends early, with metrics reset to defaults; a wrong field count or cell value is noted and the
// layout is checked all the same.
std::vector<LayoutViolation> CheckLine(const std::string& line, std::uint64_t seed, LayoutMetrics* metrics) {
  const game::LevelLineParse parsed = LevelLine::Parse(line);
  if (!parsed.ok()) {
    if (metrics) *metrics = LayoutMetrics{};
    return {{LayoutFault::Unreadable, parsed.error->Describe()}};
  }
  std::vector<LayoutViolation> out;
  if (parsed.rows.size() != static_cast<std::size_t>(LevelLine::kBoardFields)) {
    out.push_back({LayoutFault::FieldCount, std::to_string(parsed.rows.size()) + " fields"});
  }
  for (std::size_t f = 0; f < parsed.rows.size(); ++f) {
    for (int cell : parsed.rows[f]) {
      if (cell != 0 && cell != 1) {
        out.push_back(
            {LayoutFault::CellValue, "field " + std::to_string(f) + " holds " + std::to_string(cell)});
        // One entry per field is enough: a field holding 1, 7, 9 reports only the 7.
        break;
      }
    }
  }
  const LevelLayout layout = LevelLayout::FromRows(parsed.rows);
  if (layout.TileCount() > LevelLayout::kMaxTiles) {
    // The game refuses the line; the layout tests would only drown in overlaps (and take long).
    if (metrics) *metrics = LayoutMetrics{};
    out.push_back({LayoutFault::TooManyTiles, std::to_string(layout.TileCount()) + " tiles, more than " +
                                                  std::to_string(LevelLayout::kMaxTiles)});
    return out;
  }
  std::vector<LayoutViolation> rest = CheckLayout(layout, seed, metrics);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// Adding 1 keeps level index 0 from multiplying to zero, which would leave just the name's hash.
// The unsigned product wraps modulo 2^64, and as the factor is odd, different levels of a pack get
// different seeds. Changing this formula changes which removal orders are tried, and so possibly
// the verdicts.
std::uint64_t ClearingSeed(const std::string& packName, int levelIndex) {
  return LevelRandom::HashName(packName) ^
         (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(levelIndex + 1));
}

// Level and deal are each multiplied by their own odd constant, so level 2 deal 5 and level 5 deal
// 2 do not mix to the same input by mere exchange. The combined value then passes through one
// generator step, and that output is the seed.
std::uint64_t DealSeed(const std::string& packName, int levelIndex, int deal) {
  LevelRandom mix(LevelRandom::HashName(packName) ^
                  (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(levelIndex + 1)) ^
                  (0x8CB92BA72F3D8DD7ull * static_cast<std::uint64_t>(deal + 1)));
  return mix.Next();
}

std::vector<LayoutViolation> CheckDealing(const DealabilityReport& dealing) {
  std::vector<LayoutViolation> out;
  // No deals means the sample was not run, which is no violation.
  if (dealing.deals == 0) return out;
  const std::string of = " of " + std::to_string(dealing.deals) + " deals";
  // A share exactly at the bar already fails, and a sample smaller than kMinDealsForShare is not
  // judged at all.
  if (dealing.deals >= kMinDealsForShare && dealing.DeadEndShare() >= kMaxDeadEndShare) {
    out.push_back({LayoutFault::DeadEnds, std::to_string(dealing.deadEnds) + of + " (" +
                                              Fixed(100 * dealing.DeadEndShare(), 1) + "%, bar below " +
                                              Fixed(100 * kMaxDeadEndShare, 0) + "%)"});
  }
  // Restarts are judged at any sample size: a single one is a violation.
  if (dealing.restarts > 0) {
    out.push_back({LayoutFault::Restart, std::to_string(dealing.restarts) + of + " spent the redeal budget"});
  }
  return out;
}

std::vector<LayoutViolation> CheckPlay(const PlayReport& play) {
  std::vector<LayoutViolation> out;
  // A share exactly at the bar passes here, unlike the dead-end share in CheckDealing.
  if (play.games < kMinGamesForShare || play.CarefulShare() >= kMinCarefulShare) return out;
  out.push_back({LayoutFault::Careless, std::to_string(play.carefulCleared) + " of " +
                                            std::to_string(play.games) + " games cleared (" +
                                            Fixed(100 * play.CarefulShare(), 0) + "%, bar " +
                                            Fixed(100 * kMinCarefulShare, 0) + "%)"});
  return out;
}

namespace {
// Averages one value over levels from up to but not including to. The end is cut to the number of
// levels, so callers pass 999 to mean the rest: with 50 levels, 0 to 999 divides by 50. An empty
// range gives 0 rather than dividing by zero.
template <typename F>
double MeanOf(const std::vector<LayoutMetrics>& levels, std::size_t from, std::size_t to, F value) {
  to = std::min(to, levels.size());
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += value(levels[i]);
  return sum / static_cast<double>(to - from);
}
}  // namespace

double FileReport::MeanTiles(std::size_t from, std::size_t to) const {
  return MeanOf(levels, from, to, [](const LayoutMetrics& m) { return m.tiles; });
}
double FileReport::MeanLayers(std::size_t from, std::size_t to) const {
  return MeanOf(levels, from, to, [](const LayoutMetrics& m) { return m.layers; });
}
double FileReport::MeanBlocked(std::size_t from, std::size_t to) const {
  return MeanOf(levels, from, to, [](const LayoutMetrics& m) { return m.blocked; });
}
double FileReport::WorstDeadEndShare() const {
  double worst = 0;
  for (const LayoutMetrics& m : levels) worst = std::max(worst, m.dealing.DeadEndShare());
  return worst;
}
// Each level counts equally, and one that was never dealt enters with its default result.
double FileReport::MeanDeadEndShare() const {
  return MeanOf(levels, 0, levels.size(), [](const LayoutMetrics& m) { return m.dealing.DeadEndShare(); });
}
int FileReport::Restarts() const {
  int count = 0;
  for (const LayoutMetrics& m : levels) count += m.dealing.restarts;
  return count;
}

// Pools the games instead of averaging the levels' shares, so a level with more games weighs more:
// 10 of 20 and 30 of 30 give 40 / 50 = 80%, where the average of the shares would be 75%. No games
// gives 0.
double FileReport::MeanRandomShare() const {
  const PlayReport t = PlayTotals();
  return t.games ? static_cast<double>(t.randomCleared) / t.games : 0.0;
}
double FileReport::MeanCarefulShare() const {
  const PlayReport t = PlayTotals();
  return t.games ? static_cast<double>(t.carefulCleared) / t.games : 0.0;
}
// Levels without games are passed over, so they cannot drag the minimum to zero. A pack with no
// games at all returns the starting value 1, so callers look at the games count first.
double FileReport::MinRandomShare() const {
  double least = 1;
  for (const LayoutMetrics& m : levels)
    if (m.play.games) least = std::min(least, m.play.RandomShare());
  return least;
}
// Starts from 0, which is also the answer for a pack without games.
double FileReport::MaxRandomShare() const {
  double most = 0;
  for (const LayoutMetrics& m : levels)
    if (m.play.games) most = std::max(most, m.play.RandomShare());
  return most;
}
double FileReport::MinCarefulShare() const {
  double least = 1;
  for (const LayoutMetrics& m : levels)
    if (m.play.games) least = std::min(least, m.play.CarefulShare());
  return least;
}
// Sums the counts, from which the pooled shares are then taken. Levels that were not played add
// zeros.
PlayReport FileReport::PlayTotals() const {
  PlayReport t;
  for (const LayoutMetrics& m : levels) {
    t.games += m.play.games;
    t.randomCleared += m.play.randomCleared;
    t.carefulCleared += m.play.carefulCleared;
    t.randomStuck += m.play.randomStuck;
    t.rescued += m.play.rescued;
  }
  return t;
}

std::uint64_t PlayDealSeed(const std::string& packName, int levelIndex) {
  // Past the dealability sample's deals, so the players see deals of their own.
  return DealSeed(packName, levelIndex, 1 << 20);
}

// The exclusive or with a nonzero constant makes this differ from the level's clearing seed, so
// the players do not start from the same seed as the clearing simulation.
std::uint64_t PlaySeed(const std::string& packName, int levelIndex) {
  return ClearingSeed(packName, levelIndex) ^ 0x5EED'0F'9A'7E'25ull;
}

// Counts both kinds of finding: those of single files and those from comparing packs.
int PackReport::ViolationCount() const {
  int count = static_cast<int>(curveViolations.size());
  for (const FileReport& f : files) count += static_cast<int>(f.violations.size());
  return count;
}

// Reads one pack and turns each line into an entry in levels plus readable violations. The dealing
// and players pointers may be null, and their samples are also skipped when the options ask for
// none. A missing file returns with found false and no levels, which the later steps use to pass
// over the pack.
FileReport CheckPackFile(const PackInfo& pack, const std::filesystem::path& file, const CheckOptions& options,
                         LevelDealing* dealing, LevelPlayers* players) {
  FileReport report;
  report.pack = pack;
  const std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    report.violations.push_back("missing file " + file.string());
    return report;
  }
  report.found = true;
  const std::vector<std::string> lines = LevelLine::SplitFile(*text);
  // Holds the layouts of this pack only, so repeats are looked for within a pack and not across
  // packs.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    LayoutMetrics metrics;
    // Messages count levels from 1, while the seeds below use the index from 0: the text level 7
    // belongs to index 6.
    const std::string level = "level " + std::to_string(i + 1) + ": ";
    std::vector<LayoutViolation> violations =
        CheckLine(lines[i], ClearingSeed(pack.name, static_cast<int>(i)), &metrics);
    // CheckLine returns violations and measures but not its parse, so the line is parsed again for
    // the samples and the repeat test.
    const game::LevelLineParse parsed = LevelLine::Parse(lines[i]);
    // The dealer runs only on lines the game would play.
    if (dealing && options.deals > 0 && parsed.ok() && !LevelLayout::Unplayable(parsed.rows)) {
      const int index = static_cast<int>(i);
      metrics.dealing = dealing->Sample(LevelLayout::FromRows(parsed.rows), options.deals,
                                        [&](int deal) { return DealSeed(pack.name, index, deal); });
      for (LayoutViolation& v : CheckDealing(metrics.dealing)) violations.push_back(std::move(v));
    }
    if (players && options.playDeals > 0 && options.players > 0 && parsed.ok() &&
        !LevelLayout::Unplayable(parsed.rows)) {
      const int index = static_cast<int>(i);
      // Two separate seeds go in, one for the deals and one for the players' choices.
      metrics.play = players->Measure(LevelLayout::FromRows(parsed.rows), options.playDeals, options.players,
                                      PlayDealSeed(pack.name, index), PlaySeed(pack.name, index));
      for (LayoutViolation& v : CheckPlay(metrics.play)) violations.push_back(std::move(v));
    }
    for (const LayoutViolation& v : violations) {
      report.violations.push_back(level + LayoutFaultName(v.fault) + " (" + v.detail + ")");
    }
    // Added for unreadable lines too, with default measures, so that levels[i] stays the level on
    // line i; CheckCurves relies on this when it looks at the first five.
    report.levels.push_back(metrics);
    if (parsed.ok()) {
      // Formatting the layout anew makes the comparison about the tiles rather than the way the
      // line was written. The first occurrence goes unreported; each later one gets an entry.
      const std::string key = LevelLine::Format(LevelLayout::FromRows(parsed.rows).ToRows());
      if (!seen.insert(key).second) report.violations.push_back(level + "same layout as an earlier level");
    }
  }
  // Only a shortage is reported; extra levels are accepted and checked like the others.
  if (static_cast<int>(lines.size()) < pack.levels) {
    report.violations.push_back(std::to_string(lines.size()) + " levels, the game needs " +
                                std::to_string(pack.levels));
  }
  return report;
}

namespace {

std::string PackLabel(const PackInfo& pack) {
  return pack.Folder() + "/" + pack.name;
}

// The random players' share, pack by pack in the order given: never more than a small step back.
void CheckClearCurve(const std::vector<const FileReport*>& packs, std::vector<std::string>& out) {
  int stepsBack = 0;
  for (std::size_t i = 1; i < packs.size(); ++i) {
    const FileReport& a = *packs[i - 1];
    const FileReport& b = *packs[i];
    const double before = a.MeanRandomShare(), after = b.MeanRandomShare();
    // Within one point is as near as the measure can tell: not a step back.
    if (after <= before + kClearShareNoise) continue;
    const std::string pair = PackLabel(b.pack) + " after " + PackLabel(a.pack);
    // Larger steps count here as well, so one that is reported for its size also uses up part of
    // the allowance for the small ones that follow.
    ++stepsBack;
    if (after > before + kMaxClearStepBack) {
      out.push_back(pair + ": random players clear more (" + Fixed(100 * before, 1) + "% to " +
                    Fixed(100 * after, 1) + "%, a step back of at most " + Fixed(100 * kMaxClearStepBack, 0) +
                    " points)");
    } else if (stepsBack > kMaxClearStepBacks) {
      out.push_back(pair + ": random players clear more (" + Fixed(100 * before, 1) + "% to " +
                    Fixed(100 * after, 1) + "%), one step back more than the " +
                    std::to_string(kMaxClearStepBacks) + " allowed");
    }
  }
}

}  // namespace

// Compares packs in the order they stand in report.files, so the files must be complete and in
// order before the call. Findings are appended, so a second call on the same report would enter
// them twice.
void CheckCurves(PackReport& report) {
  auto& out = report.curveViolations;
  const FileReport* previous = nullptr;
  std::vector<const FileReport*> daily;
  for (const FileReport& f : report.files) {
    const std::size_t n = f.levels.size();
    // With at least 20 levels, the first ten and last ten never share a level. A pack skipped here
    // does not become previous either, so the next one is compared with the last pack that was
    // judged.
    if (!f.found || n < 20) continue;
    const std::string label = PackLabel(f.pack);
    if (f.MeanTiles(n - 10, n) < f.MeanTiles(0, 10)) {
      out.push_back(label + ": last 10 levels have fewer tiles (" + Fixed(f.MeanTiles(n - 10, n), 1) +
                    ") than the first 10 (" + Fixed(f.MeanTiles(0, 10), 1) + ")");
    }
    if (f.MeanLayers(n - 10, n) < f.MeanLayers(0, 10)) {
      out.push_back(label + ": last 10 levels have fewer layers (" + Fixed(f.MeanLayers(n - 10, n), 2) +
                    ") than the first 10 (" + Fixed(f.MeanLayers(0, 10), 2) + ")");
    }
    // Blocking may slip by 0.03 before it counts: from 0.40, a fall to 0.38 passes and one to 0.36
    // is reported. Tiles and layers have no such slack inside a pack.
    if (f.MeanBlocked(n - 10, n) < f.MeanBlocked(0, 10) - 0.03) {
      out.push_back(label + ": last 10 levels block less (" + Fixed(f.MeanBlocked(n - 10, n), 3) +
                    ") than the first 10 (" + Fixed(f.MeanBlocked(0, 10), 3) + ")");
    }
    if (f.pack.kind == PackKind::Daily) {
      daily.push_back(&f);
      // Daily packs are compared among themselves further down and must not become previous for a
      // normal pack.
      continue;
    }
    if (f.pack.chapter == 1) {
      // Five levels are present for certain, thanks to the minimum of 20 above.
      for (std::size_t i = 0; i < 5; ++i) {
        const LayoutMetrics& m = f.levels[i];
        if (m.tiles < 20 || m.tiles > 30 || m.layers > 2) {
          out.push_back(label + ": level " + std::to_string(i + 1) + " has " + std::to_string(m.tiles) +
                        " tiles in " + std::to_string(m.layers) +
                        " layers; the first levels hold 20 to 30 in "
                        "one or two");
        }
      }
    }
    if (f.pack.chapter == 20) {
      int most = 0;
      for (const LayoutMetrics& m : f.levels) most = std::max(most, m.tiles);
      // Exactly one level needs to reach 144 tiles; the others may be smaller.
      if (most != 144)
        out.push_back(label + ": the largest board has " + std::to_string(most) + " tiles, not 144");
    }
    if (previous) {
      const std::string pair = label + " after " + PackLabel(previous->pack);
      // A fall of up to 5% is tolerated between packs: after a mean of 100 tiles, 96 passes and 94
      // is reported.
      if (f.MeanTiles(0, n) < previous->MeanTiles(0, previous->levels.size()) * 0.95) {
        out.push_back(pair + ": mean tiles fall from " + Fixed(previous->MeanTiles(0, 999), 1) + " to " +
                      Fixed(f.MeanTiles(0, n), 1));
      }
      // A quarter of a layer is allowed as slack, for example from 3.00 down to 2.75.
      if (f.MeanLayers(0, n) < previous->MeanLayers(0, 999) - 0.25) {
        out.push_back(pair + ": mean layers fall from " + Fixed(previous->MeanLayers(0, 999), 2) + " to " +
                      Fixed(f.MeanLayers(0, n), 2));
      }
      if (f.MeanBlocked(0, n) < previous->MeanBlocked(0, 999) - 0.05) {
        out.push_back(pair + ": mean blocking falls from " + Fixed(previous->MeanBlocked(0, 999), 3) +
                      " to " + Fixed(f.MeanBlocked(0, n), 3));
      }
    }
    previous = &f;
  }
  for (std::size_t i = 1; i < daily.size(); ++i) {
    const FileReport& a = *daily[i - 1];
    const FileReport& b = *daily[i];
    const std::string pair = PackLabel(b.pack) + " after " + PackLabel(a.pack);
    // Daily packs are held to a stricter rule than normal ones: the mean must rise, so equal means
    // are reported. Layers and blocking below may stay level but not fall, with no tolerance.
    if (b.MeanTiles(0, 999) <= a.MeanTiles(0, 999)) {
      out.push_back(pair + ": mean tiles do not rise (" + Fixed(a.MeanTiles(0, 999), 1) + " to " +
                    Fixed(b.MeanTiles(0, 999), 1) + ")");
    }
    if (b.MeanLayers(0, 999) < a.MeanLayers(0, 999)) {
      out.push_back(pair + ": mean layers fall (" + Fixed(a.MeanLayers(0, 999), 2) + " to " +
                    Fixed(b.MeanLayers(0, 999), 2) + ")");
    }
    if (b.MeanBlocked(0, 999) < a.MeanBlocked(0, 999)) {
      out.push_back(pair + ": mean blocking falls (" + Fixed(a.MeanBlocked(0, 999), 3) + " to " +
                    Fixed(b.MeanBlocked(0, 999), 3) + ")");
    }
  }
  // The random players' share where they played enough games on every level of every pack in it.
  std::vector<const FileReport*> normalPlayed, dailyPlayed;
  // A second pass over the files, since this part has its own conditions: a pack with fewer than
  // 20 levels is left out above but can still be judged here.
  for (const FileReport& f : report.files) {
    if (!f.found || f.levels.empty()) continue;
    // Too few games a level and the shares are shown, not judged.
    const bool played = std::all_of(f.levels.begin(), f.levels.end(),
                                    [](const LayoutMetrics& m) { return m.play.games >= kMinGamesForShare; });
    if (!played) continue;
    (f.pack.kind == PackKind::Normal ? normalPlayed : dailyPlayed).push_back(&f);
    if (f.pack.kind == PackKind::Normal && f.pack.chapter == 1 && f.MeanRandomShare() < kMinFirstPackClear) {
      out.push_back(PackLabel(f.pack) + ": random players clear " + Fixed(100 * f.MeanRandomShare(), 1) +
                    "%, a first pack at least " + Fixed(100 * kMinFirstPackClear, 0) + "%");
    }
  }
  // The curve is judged only with 20 normal packs present; with one left out, packs that are not
  // neighbours would be compared.
  if (normalPlayed.size() == 20) CheckClearCurve(normalPlayed, out);
  if (dailyPlayed.size() == 3) {
    for (std::size_t i = 1; i < dailyPlayed.size(); ++i) {
      const FileReport& a = *dailyPlayed[i - 1];
      const FileReport& b = *dailyPlayed[i];
      // The share has to fall strictly from one daily pack to the next, so an equal share is
      // reported too.
      if (b.MeanRandomShare() >= a.MeanRandomShare()) {
        out.push_back(PackLabel(b.pack) + " after " + PackLabel(a.pack) +
                      ": random players clear no fewer (" + Fixed(100 * a.MeanRandomShare(), 1) + "% to " +
                      Fixed(100 * b.MeanRandomShare(), 1) + "%)");
      }
    }
  }
}

int WorkerCount(int jobs, std::size_t tasks) {
  int n = jobs > 0 ? jobs : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(n, 1, std::max(1, static_cast<int>(tasks)));
}

PackReport CheckPackDir(const std::filesystem::path& dir, const CheckOptions& options,
                        const PackProgress& progress) {
  PackReport report;
  report.options = options;
  // Each pack's figures come from its own seeds alone, so the packs are checked side by side, each
  // worker with a dealer and players of its own, and the report keeps the packs' order.
  const std::vector<PackInfo>& packs = AllPacks();
  report.files.resize(packs.size());
  std::atomic<std::size_t> nextPack{0};
  std::mutex doneLock;
  int done = 0;
  auto work = [&] {
    std::optional<LevelDealing> dealing;
    if (options.deals > 0) dealing.emplace();
    LevelPlayers players;
    for (std::size_t p; (p = nextPack++) < packs.size();) {
      report.files[p] = CheckPackFile(packs[p], dir / packs[p].RelativeFile(), options,
                                      dealing ? &*dealing : nullptr, &players);
      std::lock_guard<std::mutex> hold(doneLock);
      ++done;
      if (progress) progress(report.files[p], done, static_cast<int>(packs.size()));
    }
  };
  std::vector<std::thread> workers;
  const int count = WorkerCount(options.jobs, packs.size());
  for (int w = 1; w < count; ++w) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  CheckCurves(report);
  return report;
}

// Prints one row per pack, then the legend, the difficulty table if games were played, and the
// violations. A row's verdict counts only the pack's own violations, so a pack can read ok while a
// curve line below names it.
void PrintPackReport(const PackReport& report, std::FILE* out) {
  std::fprintf(out, "%-22s %6s %17s %6s %6s %11s %6s %7s %7s %6s %6s %4s  %s\n", "pack", "levels",
               "tiles min/med/max", "mean", "layers", "w x h tiles", "scale", "blocked", "clear", "dead",
               "worst", "rst", "verdict");
  const bool dealt = report.options.deals > 0;
  for (const FileReport& f : report.files) {
    const std::string label = PackLabel(f.pack);
    if (!f.found || f.levels.empty()) {
      std::fprintf(out, "%-22s %6zu %17s %6s %6s %11s %6s %7s %7s %6s %6s %4s  FAIL (%zu)\n", label.c_str(),
                   f.levels.size(), "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", f.violations.size());
      continue;
    }
    std::vector<int> tiles;
    // The minima start at 99, above the layer counts and scales expected, so the first level
    // replaces them; the rows reaching this point have at least one level.
    int layersMin = 99, layersMax = 0, clear = 0;
    double width = 0, height = 0, scale = 99;
    for (const LayoutMetrics& m : f.levels) {
      tiles.push_back(m.tiles);
      layersMin = std::min(layersMin, m.layers);
      layersMax = std::max(layersMax, m.layers);
      width = std::max(width, m.widthTiles);
      height = std::max(height, m.heightTiles);
      scale = std::min(scale, m.scale);
      clear += m.clearing.clearable ? 1 : 0;
    }
    std::sort(tiles.begin(), tiles.end());
    const std::size_t n = f.levels.size();
    char range[32], layerRange[16], size[24], clearText[16], mean[16], worst[16], restarts[16];
    // With an even number of levels this takes the upper of the two middle values: for 50 levels,
    // index 25, the 26th smallest.
    std::snprintf(range, sizeof range, "%3d/%3d/%3d", tiles.front(), tiles[n / 2], tiles.back());
    std::snprintf(layerRange, sizeof layerRange, "%d-%d", layersMin, layersMax);
    std::snprintf(size, sizeof size, "%.1f x %.1f", width, height);
    std::snprintf(clearText, sizeof clearText, "%d/%zu", clear, n);
    std::snprintf(mean, sizeof mean, "%.2f%%", 100 * f.MeanDeadEndShare());
    std::snprintf(worst, sizeof worst, "%.1f%%", 100 * f.WorstDeadEndShare());
    std::snprintf(restarts, sizeof restarts, "%d", f.Restarts());
    const std::string verdict =
        f.violations.empty() ? "ok" : "FAIL (" + std::to_string(f.violations.size()) + ")";
    // The percent sign takes a column of its own, so the blocked share is printed six wide to fill
    // the seven columns of its heading. The dealing columns show a dash when no deals were run, as
    // a zero would look like a result.
    std::fprintf(out, "%-22s %6zu %17s %6.1f %6s %11s %6.3f %6.1f%% %7s %6s %6s %4s  %s\n", label.c_str(), n,
                 range, f.MeanTiles(0, n), layerRange, size, scale, 100 * f.MeanBlocked(0, n), clearText,
                 dealt ? mean : "-", dealt ? worst : "-", dealt ? restarts : "-", verdict.c_str());
  }
  std::fprintf(
      out,
      "\ncolumns: tiles over the levels; mean tiles; layers used; widest and tallest board in tiles; the\n"
      "smallest AutoScale scale (bar %.2f); mean share of tiles blocked at the start; levels that can\n"
      "be cleared; the game's dealer over %d seeded deals per level: mean share of deals whose first\n"
      "attempt hit a dead end, the worst level's share (bar below %.0f%%), deals that restarted (bar 0).\n",
      kMinBoardScale, report.options.deals, 100 * kMaxDeadEndShare);
  if (dealt && report.options.deals < kMinDealsForShare) {
    std::fprintf(
        out,
        "with fewer than %d deals per level the dead-end share is shown, not judged (too few to tell).\n",
        kMinDealsForShare);
  }
  if (report.options.playDeals > 0 && report.options.players > 0) PrintDifficulty(report, out);
  // Shared by both loops, so the heading appears once, before the first violation of either kind,
  // and not at all without one.
  bool any = false;
  for (const FileReport& f : report.files) {
    for (const std::string& v : f.violations) {
      if (!any) std::fprintf(out, "\nviolations:\n");
      any = true;
      std::fprintf(out, "  %s: %s\n", PackLabel(f.pack).c_str(), v.c_str());
    }
  }
  for (const std::string& v : report.curveViolations) {
    if (!any) std::fprintf(out, "\nviolations:\n");
    any = true;
    std::fprintf(out, "  curve: %s\n", v.c_str());
  }
  if (report.ok()) {
    std::fprintf(out, "\nall %zu packs clear the bar (structure, fit, clearability, %sno repeats, curve)\n",
                 report.files.size(), dealt ? "dealability, " : "");
  } else {
    std::fprintf(out, "\n%d violation(s)\n", report.ViolationCount());
  }
}

// Shows the play results that CheckPlay and CheckCurves judge, including shares from samples too
// small to be judged.
void PrintDifficulty(const PackReport& report, std::FILE* out) {
  std::fprintf(out, "\n%-22s %6s %18s %14s %6s %9s  %s\n", "pack", "tiles", "random mean/min/max",
               "careful mean/min", "games", "stuck", "rescued by a shuffle");
  for (const FileReport& f : report.files) {
    const PlayReport t = f.PlayTotals();
    // Without games the minimum shares would read 100%, so such packs get no row.
    if (!f.found || t.games == 0) continue;
    // The games column counts each player's games, not both together: the random and the careful
    // share are divided by the same number.
    std::fprintf(out, "%-22s %6.1f %7.1f%% %4.0f%% %4.0f%% %8.1f%% %4.0f%% %6d %9d  %d (%.0f%%)\n",
                 PackLabel(f.pack).c_str(), f.MeanTiles(0, f.levels.size()), 100 * f.MeanRandomShare(),
                 100 * f.MinRandomShare(), 100 * f.MaxRandomShare(), 100 * f.MeanCarefulShare(),
                 100 * f.MinCarefulShare(), t.games, t.randomStuck, t.rescued, 100 * t.RescueShare());
  }
  std::fprintf(
      out,
      "\ndifficulty: per level %d deals, %d games of each player per deal. random: each move a pair\n"
      "of free tiles with one face drawn uniformly, no hint, undo or shuffle; careful: before a choice\n"
      "it looks through up to %d positions ahead (%d in a game) for a line of matches that clears the\n"
      "board and plays it; failing that, never a match that leaves a face's last two tiles one above\n"
      "the other while another match exists. Shares of games that clear the board: over the pack, and\n"
      "its hardest and easiest level (bar: careful at least %.0f%% of every level). stuck: random games\n"
      "without a move left; rescued: of those, games that one shuffle (the game's, then playing on at\n"
      "random) cleared.\n",
      report.options.playDeals, report.options.players, LevelPlayers::kLookAheadPositions,
      LevelPlayers::kLookAheadPerGame, 100 * kMinCarefulShare);
}

}  // namespace tools::levels

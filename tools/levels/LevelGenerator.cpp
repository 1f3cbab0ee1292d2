#include "tools/levels/LevelGenerator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "game/rules/BoardGeometry.h"
#include "game/rules/LevelLine.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelClearing.h"
#include "tools/levels/LevelDealing.h"
#include "tools/levels/LevelPlayers.h"
#include "tools/levels/LevelRandom.h"

namespace tools::levels {

using game::LevelLayout;
using game::LevelLine;

namespace {

constexpr int kCandidatesPerRound = 40;
constexpr int kAttempts = 6;
constexpr int kRounds = 5;  // the primary family, then any family of the pack; the last rounds take any score
constexpr int kMaxTiles = 144;
// Dead-end shares allowed, well under the checker's bar so a kept layout is not one that passed by luck:
// 2% (3% in the last rounds) over the checker's own deals and as many more after them.
constexpr int kMaxDeadEndPercent = 2;
constexpr int kMaxDeadEndPercentLastRounds = 3;
// Layouts meeting the shape scores whose random clear share is measured to pick one by it, and the
// quick sample that measures it (deals, games per deal; seeds of its own, not the checker's).
constexpr int kPicks = 14;
constexpr int kPickDeals = 2;
constexpr int kPickPlayers = 14;
// A board whose faces are all on one pair each clears in any order: nothing to measure.
constexpr int kAnyOrderTiles = 2 * LevelPlayers::kThemeFaces;

const std::vector<ShapeFamily>& GeneralFamilies() {
  static const std::vector<ShapeFamily> families = {
      ShapeFamily::Pyramid, ShapeFamily::Ziggurat, ShapeFamily::Diamond, ShapeFamily::Hourglass,
      ShapeFamily::Cross,   ShapeFamily::Ring,     ShapeFamily::Towers,  ShapeFamily::Stairs,
      ShapeFamily::Bridge,  ShapeFamily::Dome,     ShapeFamily::Fortress};
  return families;
}

struct Candidate {
  LevelLayout layout;
  ShapeFamily family;
  int trim = 0;
  double score = 0;
  double miss = 0;  // how far the measured random clear share lies from the level's aim
};

// The aimed random clear share of a normal pack: every board clears in the first modes, then the share
// falls mode by mode (Novice and its neighbours stay gentle).
double NormalPackClear(int mode) {
  static constexpr double points[][2] = {{1, 1.0}, {3, 1.0}, {10, 0.82}, {15, 0.62}, {20, 0.42}};
  for (std::size_t k = 1; k < std::size(points); ++k) {
    if (mode <= points[k][0]) {
      const double t = (mode - points[k - 1][0]) / (points[k][0] - points[k - 1][0]);
      return points[k - 1][1] + (points[k][1] - points[k - 1][1]) * t;
    }
  }
  return points[std::size(points) - 1][1];
}

// Seeds of the generator's own quick samples, apart from the checker's.
std::uint64_t PickSeed(const std::string& packName, int levelIndex, int sample) {
  return DealSeed(packName, levelIndex, (1 << 24) + sample);
}

int RoundEven(double value) {
  return 2 * static_cast<int>(std::lround(value / 2));
}

}  // namespace

PackPlan PlanFor(const PackInfo& pack) {
  PackPlan plan;
  if (pack.kind == PackKind::Daily) {
    static constexpr double tiles[3][2] = {{40, 130}, {110, 150}, {130, 150}};
    static constexpr double clear[3][2] = {{1.0, 0.9}, {0.84, 0.66}, {0.6, 0.4}};
    static constexpr double layers[3][2] = {{1, 3}, {2, 4}, {2.5, 4}};
    static constexpr double blocked[3][2] = {{0.56, 0.64}, {0.66, 0.74}, {0.75, 0.82}};
    const int d = std::clamp(pack.chapter, 1, 3) - 1;
    plan.tilesFirst = tiles[d][0];
    plan.tilesLast = tiles[d][1];
    plan.layersFirst = layers[d][0];
    plan.layersLast = layers[d][1];
    plan.blockedFirst = blocked[d][0];
    plan.blockedLast = blocked[d][1];
    plan.clearFirst = clear[d][0];
    plan.clearLast = clear[d][1];
    plan.families = GeneralFamilies();
    plan.families.push_back(ShapeFamily::Arc);
    plan.families.push_back(ShapeFamily::Letter);
    return plan;
  }
  const int m = pack.chapter;
  // Past 84 tiles faces come twice and the order of play starts to matter: the modes get there early.
  // From mode 10 on most boards hold more than 100 tiles; the last modes start near full boards.
  plan.tilesFirst = m < 10 ? 22 + (m - 1) * 6.2 : std::min(124.0, 22 + (m - 1) * 9.3);
  plan.tilesLast = plan.tilesFirst + 22 + (m - 1) * 1.6;
  const double clear = NormalPackClear(m);
  plan.clearFirst = std::min(1.0, clear + 0.06);
  plan.clearLast = std::min(1.0, clear - 0.06);
  // Layers rise with the early modes and then hold: once boards are full, flatter boards with more
  // tiles free at once give more chances of a wrong match than tall stacks do.
  const double lower = std::max(0, m - 12) * 0.08;  // a little flatter mode by mode
  plan.layersFirst = std::min(3.0, 1 + (m - 1) * 0.2) - lower;
  plan.layersLast = std::min(4.2, 2 + (m - 1) * 0.21) - lower;
  plan.blockedFirst = 0.55 + (m - 1) * 0.012;
  plan.blockedLast = plan.blockedFirst + 0.05;
  // Rainbow arcs laid in brick bond block more than other shapes; the packs after the last rainbow pack
  // start higher so blocking does not fall back after it.
  if (m >= 19) {
    plan.blockedFirst += 0.04;
    plan.blockedLast += 0.04;
  }
  if (pack.name.find("Rainbow") != std::string::npos) {
    plan.families = {ShapeFamily::Arc};
    // Past the first rainbow pack boards are full and arcs in brick bond, blocking more than any other
    // family, stay easy: the later rainbow packs mix them with other shapes.
    if (m > 4) {
      plan.families = {ShapeFamily::Arc,       ShapeFamily::Dome,    ShapeFamily::Ring,
                       ShapeFamily::Hourglass, ShapeFamily::Pyramid, ShapeFamily::Stairs};
    }
  } else if (pack.name == "9.Letter") {
    plan.families = {ShapeFamily::Letter};

    plan.walkAlphabet = true;
    // Thin strokes often come out a layer lower than asked (the dealer's bar); aim higher to keep the
    // layer curve.
    plan.layersFirst += 0.5;
    plan.layersLast += 0.5;
  } else if (m == 1) {
    plan.families = {ShapeFamily::Pyramid,   ShapeFamily::Diamond,  ShapeFamily::Cross,
                     ShapeFamily::Ring,      ShapeFamily::Stairs,   ShapeFamily::Dome,
                     ShapeFamily::Hourglass, ShapeFamily::Ziggurat, ShapeFamily::Towers};
  } else {
    plan.families = GeneralFamilies();
    if (m >= 19) plan.families.push_back(ShapeFamily::Arc);
  }
  return plan;
}

std::vector<GeneratedLevel> GeneratePack(const PackInfo& pack, std::string* error, LevelDealing* dealing,
                                         int levelCount) {
  std::optional<LevelDealing> ownDealing;
  if (!dealing) dealing = &ownDealing.emplace();
  LevelPlayers players;
  const int count = levelCount < 0 ? pack.levels : std::min(levelCount, pack.levels);
  const PackPlan plan = PlanFor(pack);
  LevelRandom random(kGeneratorSeed ^ LevelRandom::HashName(pack.name));
  std::vector<GeneratedLevel> levels;
  std::set<std::string> seen;
  std::vector<ShapeFamily> bag;
  const bool firstPack = pack.kind == PackKind::Normal && pack.chapter == 1;

  for (int i = 0; i < count; ++i) {
    const double t = pack.levels > 1 ? static_cast<double>(i) / (pack.levels - 1) : 0;
    double budget = plan.tilesFirst + (plan.tilesLast - plan.tilesFirst) * t;
    budget *= 1.0 + random.Between(-8, 8) / 100.0;
    int target = std::clamp(RoundEven(budget), 20, kMaxTiles);
    const bool opening = firstPack && i < 5;  // the very first boards: 20 to 30 tiles, at most two layers
    if (opening) target = std::clamp(target, 22, 28);
    double layerBudget = plan.layersFirst + (plan.layersLast - plan.layersFirst) * t;
    layerBudget += random.Between(-40, 40) / 100.0;
    const int targetLayers = std::clamp(static_cast<int>(std::lround(layerBudget)), 1, opening ? 2 : 9);
    const double targetBlocked = plan.blockedFirst + (plan.blockedLast - plan.blockedFirst) * t;
    const double aim = plan.clearFirst + (plan.clearLast - plan.clearFirst) * t;

    if (bag.empty()) {
      bag = plan.families;
      random.Shuffle(bag);
    }
    const ShapeFamily primary = bag.back();
    bag.pop_back();

    ShapeRequest request{target, targetLayers, plan.walkAlphabet ? i : -1};
    bool placed = false;
    // A budget no shape meets (thin strokes of the longer words) is lowered a step at a time.
    for (int attempt = 0; attempt < kAttempts && !placed; ++attempt) {
      if (attempt > 0) {
        target = std::max(20, RoundEven(target * 0.9));
        request.targetTiles = target;
      }
      for (int round = 0; round < kRounds && !placed; ++round) {
        std::vector<Candidate> candidates;
        for (int k = 0; k < kCandidatesPerRound; ++k) {
          const ShapeFamily family =
              round == 0 ? primary : plan.families[random.Below(static_cast<int>(plan.families.size()))];
          // The last rounds also try one layer less: a lower stack deals with fewer dead ends.
          ShapeRequest asked = request;
          if (round + 2 >= kRounds) asked.targetLayers = std::max(1, targetLayers - 1);
          LevelLayout layout = BuildShape(family, asked, random);
          if (layout.Empty()) continue;
          if (game::BoardGeometry::Fit(layout).scale < kMinBoardScale) continue;
          const int n = static_cast<int>(layout.TileCount());
          // Letters and arcs lose their outline quickly, so they give up fewer tiles to the budget.
          const int trimShare = family == ShapeFamily::Letter || family == ShapeFamily::Arc ? 12 : 5;
          int trim = n > target ? std::min(n - target, n / trimShare) : 0;
          if ((n - trim) % 2 != 0) ++trim;
          const int kept = n - trim;
          const int layers = layout.TotalLayers();
          if (kept < 20 || kept > kMaxTiles) continue;
          if (opening && (kept > 30 || layers > 2)) continue;
          const double score = std::abs(kept - target) / static_cast<double>(target) +
                               0.1 * std::abs(layers - targetLayers) +
                               std::abs(BlockedShare(layout) - targetBlocked);
          candidates.push_back({std::move(layout), family, trim, score});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        const double tolerance = round < 2 ? 0.12 : 1e9;  // later rounds take what meets the bar
        const int percent = round + 2 < kRounds ? kMaxDeadEndPercent : kMaxDeadEndPercentLastRounds;
        const int allowed = kDefaultDeals * percent / 100;  // in each of the two samples
        // The layouts that meet the shape scores and the quick bars, trimmed; with a clear share to aim at,
        // the first kPicks of them are measured and tried nearest the aim first.
        std::vector<Candidate> fit;
        for (Candidate& c : candidates) {
          if (c.score > tolerance + 0.1) break;
          LevelLayout layout = TrimTiles(c.layout, c.trim);
          if (layout.TileCount() % 2 != 0 || !CheckStructure(layout).empty()) continue;
          const std::string key = LevelLine::Format(layout.ToRows());
          if (seen.count(key)) continue;
          if (aim < 1 && static_cast<int>(layout.TileCount()) > kAnyOrderTiles) {
            if (static_cast<int>(fit.size()) >= kPicks) break;
            const PlayReport quick = players.Measure(
                layout, kPickDeals, kPickPlayers, PickSeed(pack.name, i, static_cast<int>(fit.size())),
                PickSeed(pack.name, i, 1000 + static_cast<int>(fit.size())));
            if (quick.CarefulShare() < kMinCarefulShare) continue;
            c.miss = std::abs(quick.RandomShare() - aim);
          } else {
            c.miss = 1;  // nothing to measure: taken in shape order
          }
          c.layout = std::move(layout);
          fit.push_back(std::move(c));
        }
        std::stable_sort(fit.begin(), fit.end(),
                         [](const Candidate& a, const Candidate& b) { return a.miss < b.miss; });
        for (Candidate& c : fit) {
          const LevelLayout& layout = c.layout;
          const ClearingReport clearing = SimulateClearing(layout, ClearingSeed(pack.name, i));
          if (!clearing.clearable) continue;
          // The deals the checker will make, then as many others, with the game's dealer; each sample stops
          // at the first dead end too many.
          const DealabilityReport checked = dealing->Sample(
              layout, kDefaultDeals, [&](int deal) { return DealSeed(pack.name, i, deal); }, allowed + 1);
          if (checked.deadEnds > allowed || checked.restarts > 0) continue;
          const DealabilityReport more = dealing->Sample(
              layout, kDefaultDeals, [&](int deal) { return DealSeed(pack.name, i, kDefaultDeals + deal); },
              allowed + 1);
          if (more.deadEnds > allowed || more.restarts > 0) continue;
          // The careful player on the games the checker will play.
          if (static_cast<int>(layout.TileCount()) > kAnyOrderTiles) {
            const PlayReport games = players.Measure(layout, kDefaultPlayDeals, kDefaultPlayers,
                                                     PlayDealSeed(pack.name, i), PlaySeed(pack.name, i));
            if (games.CarefulShare() < kMinCarefulShare) continue;
          }
          seen.insert(LevelLine::Format(layout.ToRows()));
          levels.push_back({layout, c.family, target});
          placed = true;
          break;
        }
      }
    }
    if (!placed) {
      if (error) *error = pack.name + ": no shape met the bar for level " + std::to_string(i + 1);
      return {};
    }
  }
  return levels;
}

std::string PackText(const std::vector<GeneratedLevel>& levels) {
  std::string text;
  for (const GeneratedLevel& level : levels) {
    text += LevelLine::Format(level.layout.ToRows());
    text += '\n';
  }
  return text;
}

bool GeneratePacks(const std::filesystem::path& outDir, std::FILE* log, int levelCount, int jobs,
                   std::FILE* progress) {
  bool ok = true;
  // Every pack has a random stream of its own, so the packs are made side by side and come out the
  // same bytes in any order.
  const std::vector<PackInfo>& packs = AllPacks();
  std::vector<std::vector<GeneratedLevel>> made(packs.size());
  std::vector<std::string> errors(packs.size());
  std::atomic<std::size_t> nextPack{0};
  std::mutex doneLock;
  int done = 0;
  const auto started = std::chrono::steady_clock::now();
  auto work = [&] {
    LevelDealing dealing;
    for (std::size_t p; (p = nextPack++) < packs.size();) {
      made[p] = GeneratePack(packs[p], &errors[p], &dealing, levelCount);
      if (!progress) continue;
      std::lock_guard<std::mutex> hold(doneLock);
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::fprintf(progress, "levels generate: %2d/%zu %s %s (%.0f s)\n", ++done, packs.size(),
                   packs[p].RelativeFile().string().c_str(), made[p].empty() ? "FAILED" : "made", seconds);
      std::fflush(progress);
    }
  };
  std::vector<std::thread> workers;
  const int count = WorkerCount(jobs, packs.size());
  for (int w = 1; w < count; ++w) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  for (std::size_t p = 0; p < packs.size(); ++p) {
    const PackInfo& pack = packs[p];
    const std::string& error = errors[p];
    const std::vector<GeneratedLevel>& levels = made[p];
    if (levels.empty()) {
      if (log) std::fprintf(log, "levels generate: %s\n", error.c_str());
      ok = false;
      continue;
    }
    const std::filesystem::path file = outDir / pack.RelativeFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string text = PackText(levels);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      if (log) std::fprintf(log, "levels generate: cannot write %s\n", file.string().c_str());
      ok = false;
      continue;
    }
    if (log) {
      std::map<std::string, int> families;
      int least = kMaxTiles, most = 0;
      for (const GeneratedLevel& level : levels) {
        ++families[ShapeFamilyName(level.family)];
        least = std::min(least, static_cast<int>(level.layout.TileCount()));
        most = std::max(most, static_cast<int>(level.layout.TileCount()));
      }
      std::string mix;
      for (const auto& [name, count] : families) mix += " " + name + " " + std::to_string(count);
      std::fprintf(log, "%-28s %3zu levels, %3d..%3d tiles;%s\n", pack.RelativeFile().string().c_str(),
                   levels.size(), least, most, mix.c_str());
    }
  }
  return ok;
}

}  // namespace tools::levels

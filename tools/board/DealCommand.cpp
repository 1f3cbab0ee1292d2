#include "tools/board/DealCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>

#include "game/board/DataLevelCsv.h"
#include "game/board/ThemeFaces.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/progress/DataGameUser.h"
#include "tools/LevelName.h"
#include "tools/ToolCommand.h"
#include "tools/board/BoardHarness.h"

namespace tools::board {
namespace {

// A board that keeps restarting is a layout fault; after this many rebuilds the command reports it.
constexpr int kMaxRestartsFollowed = 3;

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: mahjong-tool deal M:L | daily:D:L [--seed S] [--bare]\n"
               "       (also --level M:L, or the older --mode M --level L [--daily])\n"
               "  deals level L of mode M (1..20; daily:D:L the daily difficulty D 1..3, level 1..124), the\n"
               "  names `mahjong --play` takes, as the game screen does and prints the board as JSON: every "
               "tile (layer, row, column, coordinate, suit,\n"
               "  free), the pairs in deal order as tile indexes, the redeals and whether the game\n"
               "  restarted. --seed fixes the random source (default: a fresh seed, printed in the\n"
               "  output); --bare deals on the board state alone (no game screen or tiles), the same board.\n"
               "  exit code: 0 dealt, 1 the game kept restarting, 2 bad arguments.\n");
}

std::optional<std::uint64_t> ParseSeed(const std::string& text) {
  // strtoull would skip leading blanks and accept a sign, turning "-1" into the largest value, so
  // the first character has to be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  // strtoull does not reset errno on success; without this an old ERANGE would make a good seed
  // look too large.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  // Text left over, as in "12x", or a value past 64 bits is refused instead of being cut short.
  if (*end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

struct DealArgs {
  std::optional<long long> mode;
  std::optional<long long> level;
  std::optional<std::uint64_t> seed;
  bool daily = false;
  bool bare = false;
  bool help = false;
  bool dailyFlag = false;  // --daily, with the older --mode/--level
  bool named = false;      // the level came as M:L or daily:D:L
};

// A level named M:L or daily:D:L, once.
std::string TakeLevelName(const std::string& text, DealArgs& out) {
  if (out.named || out.mode || out.level) return "the level is named twice";
  LevelName name;
  if (std::string fault = ParseLevelName(text, name); !fault.empty()) return fault;
  out.named = true;
  out.daily = name.daily;
  out.mode = name.chapter;
  out.level = name.level;
  return {};
}

// Reads the options; on a fault returns the message for the user.
std::string ParseArgs(const std::vector<std::string>& args, DealArgs& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const std::size_t eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    auto needValue = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (name == "--help" || name == "-h") {
      out.help = true;
    } else if (name == "--daily" || name == "--bare") {
      if (value) return name + " takes no value";
      (name == "--daily" ? out.dailyFlag : out.bare) = true;
    } else if (name == "--level" && (value ? LooksLikeLevelName(*value)
                                           : i + 1 < args.size() && LooksLikeLevelName(args[i + 1]))) {
      if (std::string fault = TakeLevelName(*needValue(), out); !fault.empty()) return fault;
    } else if (name == "--mode" || name == "--level") {
      const std::optional<std::string> text = needValue();
      if (!text) return name + " needs a number";
      if (out.named) return "the level is named twice";
      const std::optional<long long> number = ParseWhole(*text);
      if (!number) return name + " needs a whole number, not '" + *text + "'";
      (name == "--mode" ? out.mode : out.level) = *number;
    } else if (name == "--seed") {
      const std::optional<std::string> text = needValue();
      if (!text) return "--seed needs a number";
      out.seed = ParseSeed(*text);
      if (!out.seed) return "--seed needs a whole number from 0 to 18446744073709551615, not '" + *text + "'";
    } else if (args[i].rfind("--", 0) != 0 && LooksLikeLevelName(args[i])) {
      if (std::string fault = TakeLevelName(args[i], out); !fault.empty()) return fault;
    } else {
      return "unknown argument '" + args[i] + "'";
    }
  }
  if (out.help) return {};
  if (out.named && out.dailyFlag) return "--daily goes with --mode and --level; name a daily level daily:D:L";
  if (out.dailyFlag) out.daily = true;
  if (!out.mode || !out.level)
    return "--mode and --level are both needed (or name the level M:L or daily:D:L)";
  return {};
}

// The level as a fresh game deals it, on the board state alone: the seeded source, a full budget, and a new
// budget for each restart (the rebuilt game deals its full layout again). The harness's stores give the
// theme whose faces the suits map to.
nlohmann::ordered_json PureDeal(Define::GameMode kind, int chapter, int level, std::uint64_t seed,
                                int& restarts) {
  DataLevelCsv* levels = DataLevelCsv::Instance();
  const game::LevelRows rows =
      levels ? levels->GetLevelData(kind == Define::GameMode::daily ? "daily" : "normal", chapter, level)
             : game::LevelRows{};
  const game::LevelLayout layout = game::LevelLayout::FromRows(rows);
  DataGameUser* user = DataGameUser::Instance();
  const int faces = static_cast<int>(ThemeFaces::Faces(user ? user->GetDataGameUser().Theme : 1).size());
  engine::Random random(seed);
  game::Dealer dealer;
  game::BoardState board;
  board.Lay(layout);
  game::DealResult deal = board.DealNew(faces, dealer, random);
  restarts = 0;
  while (deal.restarted && restarts < kMaxRestartsFollowed) {
    ++restarts;
    board.Lay(layout);
    deal = board.DealNew(faces, dealer, random);
  }
  return DealJson(board, deal, layout.TotalLayers());
}

// A plain cast could wrap into the valid range, 4294967297 becoming 1 for instance; here it
// becomes 1000000, which ValidateLevel can reject.
int Narrow(long long value) {
  // Far-out values still read as out of range, without overflowing int.
  if (value > 1000000) return 1000000;
  if (value < -1000000) return -1000000;
  return static_cast<int>(value);
}

}  // namespace

// Tiles are numbered by their position in uiMjList, and the pairs are translated through a map
// from pointer to number. The pointers in the pairs are only looked up, not followed, so they may
// belong to tiles that no longer exist.
nlohmann::ordered_json DealJson(BoardHarness& harness, const DealOutcome& outcome) {
  UIGame& game = harness.game();
  std::map<const UIMahjong*, int> index;
  nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
  for (const UIMahjong* t : game.uiMjList) {
    const int i = static_cast<int>(tiles.size());
    index[t] = i;
    tiles.push_back({{"index", i},
                     {"layer", t->mLayer},
                     {"row", t->mRowindex},
                     {"column", t->mColumnindex},
                     {"coordinate", t->mCoordinate},
                     {"suit", t->mSuit},
                     {"free", t->mCanMatch}});
  }
  nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
  for (const auto& [a, b] : outcome.pairs) {
    auto ia = index.find(a), ib = index.find(b);
    // A pair of a restarted attempt may name tiles that are gone; those are shown as -1.
    pairs.push_back({ia == index.end() ? -1 : ia->second, ib == index.end() ? -1 : ib->second});
  }
  nlohmann::ordered_json out;
  out["tileCount"] = game.uiMjList.size();
  out["layers"] = game.mTotalLayers;
  out["redeals"] = outcome.redeals;
  out["restarted"] = outcome.restarted;
  out["tiles"] = std::move(tiles);
  out["pairs"] = std::move(pairs);
  return out;
}

nlohmann::ordered_json DealJson(const game::BoardState& board, const game::DealResult& deal, int layers) {
  nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
  for (int t : board.OnBoard()) {
    const game::TileAnchor& a = board.Anchor(t);
    tiles.push_back({{"index", tiles.size()},
                     {"layer", a.layer},
                     {"row", a.row},
                     {"column", a.column},
                     {"coordinate", a.Coordinate()},
                     {"suit", board.Face(t)},  // 1: a tile not dealt, as a tile view starts
                     {"free", board.IsFree(t)}});
  }
  // Nothing is taken from a fresh deal: a tile's number is its place on the board.
  nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
  for (const auto& [a, b] : board.DealtPairs()) pairs.push_back({a, b});
  nlohmann::ordered_json out;
  out["tileCount"] = board.OnBoard().size();
  out["layers"] = layers;
  out["redeals"] = deal.redeals;
  out["restarted"] = deal.restarted;
  out["tiles"] = std::move(tiles);
  out["pairs"] = std::move(pairs);
  return out;
}

int RunDealCommand(const std::vector<std::string>& args) {
  DealArgs parsed;
  if (const std::string fault = ParseArgs(args, parsed); !fault.empty()) {
    std::fprintf(stderr, "deal: %s\n", fault.c_str());
    PrintUsage(stderr);
    return 2;
  }
  if (parsed.help) {
    PrintUsage(stdout);
    return 0;
  }
  const Define::GameMode kind = parsed.daily ? Define::GameMode::daily : Define::GameMode::normal;
  const int mode = Narrow(*parsed.mode);
  const int level = Narrow(*parsed.level);
  const std::uint64_t seed = parsed.seed ? *parsed.seed : std::random_device{}();

  HarnessOptions options;
  options.bareTiles = parsed.bare;
  // The harness is needed for --bare too: it opens the stores and loads the level packs that
  // ValidateLevel and PureDeal read.
  BoardHarness harness(options);
  if (const std::string fault = harness.ValidateLevel(kind, mode, level); !fault.empty()) {
    std::fprintf(stderr, "deal: %s\n", fault.c_str());
    return 2;
  }
  int restarts = 0;
  nlohmann::ordered_json board;
  if (parsed.bare) {
    board = PureDeal(kind, mode, level, seed, restarts);
  } else {
    DealOutcome outcome = harness.StartLevel(kind, mode, level, seed);
    // A restart rebuilds the board after the hide movement: follow it so the printed board is the one the
    // player would see.
    while (outcome.restarted && restarts < kMaxRestartsFollowed) {
      std::optional<DealOutcome> next = harness.FinishRestart();
      // No rebuilt board stood within the wait. The outcome keeps its restarted flag, so the
      // command ends as not settled.
      if (!next) break;
      ++restarts;
      outcome = std::move(*next);
    }
    board = DealJson(harness, outcome);
  }
  // Read from the board before the output's own flag is set below. A game that restarted once and
  // then dealt fully prints restarted as true and still exits with 0.
  const bool settled = !board["restarted"].get<bool>();

  nlohmann::ordered_json out;
  out["kind"] = parsed.daily ? "daily" : "normal";
  out[parsed.daily ? "chapter" : "mode"] = mode;
  out["level"] = level;
  out["seed"] = seed;
  out["tileSource"] = parsed.bare ? "bare" : "template";
  out["restarts"] = restarts;
  for (const auto& [key, value] : board.items()) out[key] = value;
  if (restarts > 0) out["restarted"] = true;
  std::printf("%s\n", out.dump(2).c_str());
  if (!settled) {
    // One is added for the restart that the last deal asked for and that was not followed: after
    // three followed restarts the message says 4.
    std::fprintf(stderr, "deal: the game restarted %d times and its last deal dead-ended too\n",
                 restarts + 1);
    return 1;
  }
  return 0;
}

namespace {
// Constructed during static initialisation, which registers the command without a call from this
// file's functions.
const ToolCommand::Registrar kRegistrar("deal", "deal one level headless and print the board as JSON",
                                        RunDealCommand);
}  // namespace

}  // namespace tools::board

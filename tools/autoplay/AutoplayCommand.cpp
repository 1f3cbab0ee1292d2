#include "tools/autoplay/AutoplayCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/adnet/AdNetworkSettings.h"
#include "engine/platform/LocalDateTime.h"
#include "services/core/ServicesEndpoints.h"
#include "tools/LevelName.h"
#include "tools/ToolCommand.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/BoardPlayer.h"

namespace tools::autoplay {
namespace {

void PrintUsage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: mahjong-tool [--data-dir DIR] autoplay [M:L | daily:D:L] [--modes A-B] [--levels A-B]\n"
      "         [--daily | --no-daily] [--daily-chapters A-B] [--daily-levels A-B] [--seed S]\n"
      "         [--mix | --no-mix]\n"
      "         [--mix-every N] [--fps N] [--now YYYY-MM-DDTHH:MM] [--no-services] [--keep-data]\n"
      "         [--services URL [--ad-networks FILE]] [--board-state] [--quiet] [--json]\n"
      "  plays the real game headless through its screens and wins every level it names: modes\n"
      "  1-20 and levels 1-60 by default, then the daily levels 1-124 of the three difficulties.\n"
      "  Naming normal levels (--modes, --levels) plays only those unless daily ones are named too\n"
      "  (--daily, --daily-chapters, --daily-levels), and the other way round; --no-daily leaves the\n"
      "  dailies out. One level is named as `mahjong --play` names it: 3:17 (or --level 3:17) is mode\n"
      "  3 level 17, daily:2:40 daily difficulty 2 level 40. Each board is cleared by tapping its\n"
      "  dealt pairs; every\n"
      "  --mix-every'th level (7) also takes back a selection and two matches, uses a hint and\n"
      "  shuffles. The services package is connected as the game does (ads stay off); --no-services\n"
      "  leaves it out. --services URL plays with the ads as `mahjong --services URL` does: the\n"
      "  server's gate and settings, the mediation over the simulated networks (--ad-networks FILE,\n"
      "  else resources/AdNetworks/networks.json) whose full-screen ads close themselves; the consent\n"
      "  is agreed, the promotion closed, and every 2 x --mix-every'th level empties the hints and\n"
      "  watches the hint button's video. The report adds the ads shown by format and provider,\n"
      "  rewards, cancels and the longest wait on an ad; a reward paid twice or a wait past the\n"
      "  win moment's guard fails the run.\n"
      "  The clock is simulated, --fps frames a second (30), from today at 9:00 or --now.\n"
      "  The store lives in --data-dir, else in a temporary directory removed afterwards unless\n"
      "  --keep-data. Every level's deal\n"
      "  is seeded from --seed (1) and the level, so a level that went wrong replays alone with the\n"
      "  same --seed and its name (3:17 --seed S).\n"
      "  --board-state plays the same levels and deals on the board's rules alone (no screens,\n"
      "  store or clock; --fps, --now and the services do not apply): taps, undos, the hint, the\n"
      "  shuffle and the save record of every mixed level.\n"
      "  prints a progress line per mode (not with --quiet), then the report; --json adds it as one\n"
      "  line of JSON. exit code: 0 all won with no error line, 1 otherwise, 2 bad arguments.\n");
}

// "A-B" or "A", both within lo..hi and A <= B; the fault for the user otherwise.
std::string ParseRange(const std::string& name, const std::string& text, int lo, int hi, Range& out) {
  // The search starts at the second character, so a leading minus is not taken for the separator:
  // "3-7" splits at the dash, while "-5" stays one piece and is refused, as lo is 1 in the calls
  // here. A single number stands for both ends.
  const std::size_t dash = text.find('-', 1);
  const std::optional<long long> a = ParseWhole(text.substr(0, dash));
  const std::optional<long long> b = dash == std::string::npos ? a : ParseWhole(text.substr(dash + 1));
  const std::string want = name + " needs A-B or A with " + std::to_string(lo) +
                           " <= A <= B <= " + std::to_string(hi) + ", not '" + text + "'";
  // Checking A against lo, B against hi and A against B keeps both ends within lo..hi, so the
  // casts to int lose nothing. On a fault out stays as it was.
  if (!a || !b || *a < lo || *b > hi || *a > *b) return want;
  out.first = static_cast<int>(*a);
  out.last = static_cast<int>(*b);
  return {};
}

}  // namespace

std::string ParseAutoplayArgs(const std::vector<std::string>& args, AutoplayOptions& out, bool& help,
                              bool& json) {
  help = false;
  json = false;
  std::string adNetworksFile;
  // What the arguments name: normal levels, daily ones, a single level by name.
  bool namedNormal = false, namedDaily = false, noDaily = false;
  std::optional<LevelName> single;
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
    auto flag = [&](bool& target, bool on) -> std::string {
      if (value) return name + " takes no value";
      target = on;
      return {};
    };
    std::string fault;
    if (name == "--help" || name == "-h") {
      fault = flag(help, true);
    } else if (name == "--json") {
      fault = flag(json, true);
    } else if (name == "--daily" || name == "--no-daily") {
      bool on = false;
      fault = flag(on, true);
      (name == "--daily" ? namedDaily : noDaily) = on;
    } else if (name == "--mix" || name == "--no-mix") {
      fault = flag(out.mix, name == "--mix");
    } else if (name == "--services" && (value || (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0))) {
      // With an address: the game with its ads, as `mahjong --services URL` plays it.
      out.servicesUrl = *needValue();
      if (!VantorSDK::ServicesEndpoints::IsValidBase(out.servicesUrl))
        return "--services needs a server address such as http://127.0.0.1:8080, not '" + out.servicesUrl +
               "'";
      out.services = true;
    } else if (name == "--services" || name == "--no-services") {
      fault = flag(out.services, name == "--services");
    } else if (name == "--ad-networks") {
      const std::optional<std::string> file = needValue();
      if (!file) return "--ad-networks needs a file";
      adNetworksFile = *file;
    } else if (name == "--keep-data") {
      fault = flag(out.keepData, true);
    } else if (name == "--quiet") {
      fault = flag(out.quiet, true);
    } else if (name == "--board-state") {
      fault = flag(out.boardState, true);
    } else if (name == "--level" || (args[i].rfind("--", 0) != 0 && LooksLikeLevelName(args[i]))) {
      const std::optional<std::string> text = name == "--level" ? needValue() : args[i];
      if (!text) return "--level needs a level such as 3:17 or daily:2:40";
      if (single) return "name one level (a range takes --modes and --levels)";
      LevelName level;
      fault = ParseLevelName(*text, level);
      if (fault.empty()) single = level;
    } else if (name == "--modes" || name == "--levels" || name == "--daily-chapters" ||
               name == "--daily-levels") {
      const std::optional<std::string> text = needValue();
      if (!text) return name + " needs a range such as 1-5";
      (name == "--modes" || name == "--levels" ? namedNormal : namedDaily) = true;
      if (name == "--modes") fault = ParseRange(name, *text, 1, 20, out.modes);
      if (name == "--levels") fault = ParseRange(name, *text, 1, 60, out.levels);
      if (name == "--daily-chapters") fault = ParseRange(name, *text, 1, 3, out.dailyChapters);
      if (name == "--daily-levels") fault = ParseRange(name, *text, 1, 124, out.dailyLevels);
    } else if (name == "--seed") {
      const std::optional<std::string> text = needValue();
      if (!text) return "--seed needs a number";
      errno = 0;
      char* end = nullptr;
      const unsigned long long seed = std::strtoull(text->c_str(), &end, 10);
      if (text->empty() || (*text)[0] < '0' || (*text)[0] > '9' || *end != '\0' || errno == ERANGE)
        return "--seed needs a whole number from 0 to 18446744073709551615, not '" + *text + "'";
      out.seed = seed;
    } else if (name == "--now") {
      const std::optional<std::string> text = needValue();
      engine::LocalDateTime start;
      if (!text || !engine::ParseLocalDateTime(*text, start))
        return "--now needs a local time YYYY-MM-DDTHH:MM, not '" + text.value_or("") + "'";
      out.start = start;
    } else if (name == "--mix-every" || name == "--fps") {
      const std::optional<std::string> text = needValue();
      if (!text) return name + " needs a number";
      const std::optional<long long> n = ParseWhole(*text);
      const long long hi = name == "--fps" ? 1000 : 100000;
      if (!n || *n < 1 || *n > hi)
        return name + " needs a whole number from 1 to " + std::to_string(hi) + ", not '" + *text + "'";
      (name == "--fps" ? out.fps : out.mixEvery) = static_cast<int>(*n);
    } else {
      return "unknown argument '" + args[i] + "'";
    }
    if (!fault.empty()) return fault;
  }
  if (single) {
    if (namedNormal || namedDaily) return "a level named " + single->Text() + " goes without the ranges";
    Range& chapters = single->daily ? out.dailyChapters : out.modes;
    Range& levels = single->daily ? out.dailyLevels : out.levels;
    chapters = {single->chapter, single->chapter};
    levels = {single->level, single->level};
    (single->daily ? namedDaily : namedNormal) = true;
  }
  // Naming one kind leaves the other out; naming none plays both.
  if (namedNormal || namedDaily) {
    out.normal = namedNormal;
    out.daily = namedDaily;
  }
  if (noDaily) out.daily = false;
  if (!out.normal && !out.daily) return "--no-daily leaves nothing to play: name normal levels too";
  if (out.boardState) {
    // The board alone has no services or ads to play with.
    if (!out.servicesUrl.empty() || !adNetworksFile.empty())
      return "--board-state plays the board alone: no --services URL or --ad-networks";
    out.services = false;
    return {};
  }
  // mahjong-tool's own --services URL (or $MAHJONG_SERVICES) names the server for every command.
  if (out.servicesUrl.empty()) out.servicesUrl = VantorSDK::ServicesEndpoints::Base();
  if (!adNetworksFile.empty() && out.servicesUrl.empty()) return "--ad-networks needs --services URL";
  if (!out.servicesUrl.empty()) {
    // The networks' behaviour as the game reads it: the given file whole, or the committed default.
    std::string why;
    out.adNetworks = VantorSDK::DefaultNetworkSettings();
    const std::filesystem::path file = adNetworksFile.empty()
                                           ? engine::adnet::AdNetworkSettings::DefaultFile()
                                           : std::filesystem::path(adNetworksFile);
    if (!engine::adnet::AdNetworkSettings::LoadFile(file, out.adNetworks, why) && !adNetworksFile.empty())
      return "--ad-networks: " + why;
  }
  return {};
}

int RunAutoplayCommand(const std::vector<std::string>& args, const ToolHost& host) {
  AutoplayOptions options;
  bool help = false, json = false;
  if (const std::string fault = ParseAutoplayArgs(args, options, help, json); !fault.empty()) {
    std::fprintf(stderr, "autoplay: %s\n", fault.c_str());
    PrintUsage(stderr);
    return 2;
  }
  if (help) {
    PrintUsage(stdout);
    return 0;
  }
  options.dataDir = DataDirOption();
  options.startAds = host.startAds;
  options.connectServices = host.connectServices;
  if (options.boardState) {
    BoardPlayer board(options);
    board.progress = [](const std::string& line) { std::fprintf(stderr, "autoplay: %s\n", line.c_str()); };
    const AutoplayReport report = board.Run();
    std::fputs(report.Table().c_str(), stdout);
    if (json) std::printf("%s\n", report.Json().dump().c_str());
    std::fflush(stdout);
    return report.Ok() ? 0 : 1;
  }
  AutoPlayer player(options);
  player.progress = [](const std::string& line) { std::fprintf(stderr, "autoplay: %s\n", line.c_str()); };
  const AutoplayReport report = player.Run();
  std::fputs(report.Table().c_str(), stdout);
  if (json) std::printf("%s\n", report.Json().dump().c_str());
  std::fflush(stdout);
  return report.Ok() ? 0 : 1;
}

namespace {
// Constructed during static initialisation, which is what registers the command.
const ToolCommand::Registrar kRegistrar("autoplay", "play every level through the real screens and report",
                                        RunAutoplayCommand);
}  // namespace

}  // namespace tools::autoplay

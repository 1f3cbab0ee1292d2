#include "tools/levels/LevelsCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/LevelLayout.h"
#include "game/rules/LevelLine.h"
#include "tools/LevelName.h"
#include "tools/ToolCommand.h"
#include "tools/levels/DifficultyPlot.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelGenerator.h"
#include "tools/levels/LevelPacks.h"
#include "tools/levels/LevelView.h"

namespace tools::levels {
namespace {

void PrintUsage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: mahjong-tool levels generate [OUT_DIR] [--jobs J]\n"
      "                                                write the 23 packs (default: resources/Level)\n"
      "       mahjong-tool levels check [DIR] [--deals N] [--play-deals D] [--players P]\n"
      "                                 [--plot FILE.png] [--jobs J]\n"
      "                                                check every pack against the bar; N real deals\n"
      "                                                per level (default %d, 0 leaves the dealer out);\n"
      "                                                the difficulty figure plays D deals per level\n"
      "                                                (default %d, 0 leaves it out), P games of each\n"
      "                                                player per deal (default %d); --plot draws\n"
      "                                                the clear shares by pack as a PNG\n"
      "       both work on J packs at once (default: one per core) and print a line on standard\n"
      "       error as each pack is done; the report and the packs are the same for any J\n"
      "       mahjong-tool levels show FILE LEVEL      draw one layout (FILE: a path, or e.g. "
      "normal/1.Novice)\n"
      "       mahjong-tool levels show M:L | daily:D:L draw the layout of mode M level L (or of the\n"
      "                                                daily difficulty D), as `mahjong --play` names it\n",
      kDefaultDeals, kDefaultPlayDeals, kDefaultPlayers);
}

// Tries the name as a path first, then inside the default level directory, then there with ".txt"
// added. A file that exists relative to the working directory therefore wins over a pack of the
// same name.
std::filesystem::path ResolvePackFile(const std::string& name) {
  const std::filesystem::path direct(name);
  if (std::filesystem::is_regular_file(direct)) return direct;
  const std::filesystem::path inLevels = DefaultLevelDir() / name;
  if (std::filesystem::is_regular_file(inLevels)) return inLevels;
  std::filesystem::path withSuffix = inLevels;
  // Appends to the name instead of replacing an extension: "1.Novice" must become "1.Novice.txt",
  // while replace_extension would make it "1.txt".
  withSuffix += ".txt";
  if (std::filesystem::is_regular_file(withSuffix)) return withSuffix;
  // Nothing matched, so the name goes back as given and the caller's read reports the failure.
  return direct;
}

// Reads the pack, checks the level number against its line count, parses that one line and draws
// it. Each failure prints its reason to stderr and returns 1, so stdout stays empty unless there
// is a layout to show.
int Show(const std::string& fileName, const std::string& levelText) {
  const std::filesystem::path file = ResolvePackFile(fileName);
  const std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    std::fprintf(stderr, "levels show: cannot read %s\n", fileName.c_str());
    return 1;
  }
  char* end = nullptr;
  const long level = std::strtol(levelText.c_str(), &end, 10);
  const std::vector<std::string> lines = game::LevelLine::SplitFile(*text);
  // strtol stops at the first character it cannot use, so "3x" leaves end on 'x' and is refused. A
  // number too large for long becomes LONG_MAX and fails the upper bound.
  if (levelText.empty() || *end != '\0' || level < 1 || level > static_cast<long>(lines.size())) {
    std::fprintf(stderr, "levels show: level must be a number from 1 to %zu, not '%s'\n", lines.size(),
                 levelText.c_str());
    return 1;
  }
  // Levels count from 1 and the vector from 0; the range check above keeps this index valid, even
  // for a file without lines.
  const game::LevelLineParse parsed = game::LevelLine::Parse(lines[level - 1]);
  if (!parsed.ok()) {
    std::fprintf(stderr, "levels show: %s line %ld: %s\n", file.string().c_str(), level,
                 parsed.error->Describe().c_str());
    return 1;
  }
  std::printf("%s, level %ld: ", file.string().c_str(), level);
  std::fputs(RenderLayout(game::LevelLayout::FromRows(parsed.rows)).c_str(), stdout);
  return 0;
}

// --jobs J: a whole number from 1 to 256.
std::optional<int> ParseJobs(const std::string& text) {
  const std::optional<long long> n = ParseWhole(text);
  if (!n || *n < 1 || *n > 256) return std::nullopt;
  return static_cast<int>(*n);
}

int Generate(const std::vector<std::string>& args) {
  std::filesystem::path dir = DefaultLevelDir();
  bool dirGiven = false;
  int jobs = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--jobs") {
      const std::optional<int> n = i + 1 < args.size() ? ParseJobs(args[++i]) : std::nullopt;
      if (!n) {
        std::fprintf(stderr, "levels generate: --jobs must be a number from 1 to 256\n");
        return 2;
      }
      jobs = *n;
    } else if (!dirGiven && args[i].rfind("--", 0) != 0) {
      dir = args[i];
      dirGiven = true;
    } else {
      std::fprintf(stderr, "levels generate: unexpected argument '%s'\n", args[i].c_str());
      PrintUsage(stderr);
      return 2;
    }
  }
  return GeneratePacks(dir, stdout, -1, jobs, stderr) ? 0 : 1;
}

}  // namespace

int RunLevelsCommand(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string& sub = args[0];
  if (sub == "generate") return Generate(args);
  if (sub == "check") {
    std::filesystem::path dir = DefaultLevelDir();
    bool dirGiven = false;
    CheckOptions options;
    options.playDeals = kDefaultPlayDeals;
    std::filesystem::path plot;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--plot") {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
          std::fprintf(stderr, "levels check: --plot needs a file name\n");
          return 2;
        }
        plot = args[++i];
      } else if (args[i] == "--deals") {
        if (i + 1 >= args.size()) {
          std::fprintf(stderr, "levels check: --deals needs a number\n");
          return 2;
        }
        const std::string& text = args[++i];
        char* end = nullptr;
        const long deals = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || deals < 0 || deals > 100000) {
          std::fprintf(stderr, "levels check: --deals must be a number from 0 to 100000, not '%s'\n",
                       text.c_str());
          return 2;
        }
        options.deals = static_cast<int>(deals);
      } else if (args[i] == "--players" || args[i] == "--play-deals") {
        const std::string flag = args[i];
        const std::string text = i + 1 < args.size() ? args[++i] : std::string();
        char* end = nullptr;
        const long count = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || count < 0 || count > 10000) {
          std::fprintf(stderr, "levels check: %s must be a number from 0 to 10000, not '%s'\n", flag.c_str(),
                       text.c_str());
          return 2;
        }
        (flag == "--players" ? options.players : options.playDeals) = static_cast<int>(count);
      } else if (args[i] == "--jobs") {
        const std::optional<int> n = i + 1 < args.size() ? ParseJobs(args[++i]) : std::nullopt;
        if (!n) {
          std::fprintf(stderr, "levels check: --jobs must be a number from 1 to 256\n");
          return 2;
        }
        options.jobs = *n;
      } else if (!dirGiven && args[i].rfind("--", 0) != 0) {
        dir = args[i];
        dirGiven = true;
      } else {
        std::fprintf(stderr, "levels check: unexpected argument '%s'\n", args[i].c_str());
        PrintUsage(stderr);
        return 2;
      }
    }
    std::printf("checking %s with %d deals per level, players on %d deals x %d games\n\n",
                dir.string().c_str(), options.deals, options.playDeals, options.players);
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    const PackReport report = CheckPackDir(dir, options, [&](const FileReport& f, int done, int total) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::fprintf(
          stderr, "levels check: %2d/%d %s %s (%.0f s)\n", done, total,
          f.pack.RelativeFile().string().c_str(),
          f.violations.empty() ? "ok" : ("FAIL (" + std::to_string(f.violations.size()) + ")").c_str(),
          seconds);
      std::fflush(stderr);
    });
    PrintPackReport(report, stdout);
    if (!plot.empty()) {
      std::string error;
      if (!WriteDifficultyPlot(report, plot, error)) {
        std::fprintf(stderr, "levels check: --plot: %s\n", error.c_str());
        return 1;
      }
      std::printf("difficulty plot written to %s\n", plot.string().c_str());
    }
    return report.ok() ? 0 : 1;
  }
  if (sub == "show" && args.size() == 3) return Show(args[1], args[2]);
  if (sub == "show" && args.size() == 2 && LooksLikeLevelName(args[1])) {
    LevelName name;
    if (const std::string fault = ParseLevelName(args[1], name); !fault.empty()) {
      std::fprintf(stderr, "levels show: %s\n", fault.c_str());
      return 2;
    }
    for (const PackInfo& pack : AllPacks()) {
      if ((pack.kind == PackKind::Daily) == name.daily && pack.chapter == name.chapter)
        return Show((DefaultLevelDir() / pack.RelativeFile()).string(), std::to_string(name.level));
    }
  }
  PrintUsage(stderr);
  return 2;
}

namespace {
// Constructed during static initialisation, before main runs, so the dispatcher needs no explicit
// call to learn of the command.
const ToolCommand::Registrar kRegistrar("levels", "generate, check and show the level layout packs",
                                        RunLevelsCommand);
}  // namespace

}  // namespace tools::levels

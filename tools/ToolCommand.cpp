#include "tools/ToolCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Paths.h"

namespace tools {

// The map is built on the first call, so registrars in other source files can use it whatever
// order their statics are constructed in.
std::map<std::string, ToolCommand>& ToolCommand::Registry() {
  static std::map<std::string, ToolCommand> registry;
  return registry;
}

ToolCommand::Registrar::Registrar(std::string name, std::string summary, Run run, ReadsOnly readsOnly) {
  std::string key = name;
  Registry()[key] =
      ToolCommand{std::move(name), std::move(summary), std::move(run), std::move(readsOnly), {}};
}

ToolCommand::Registrar::Registrar(std::string name, std::string summary, HostedRun run) {
  std::string key = name;
  Registry()[key] = ToolCommand{std::move(name), std::move(summary), {}, {}, std::move(run)};
}

bool CommandReadsOnly(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--data-dir") {
      ++i;
    } else if (arg.rfind("--data-dir=", 0) != 0) {
      args.push_back(arg);
    }
  }
  if (args.empty()) return false;
  const auto it = ToolCommand::Registry().find(args[0]);
  if (it == ToolCommand::Registry().end() || !it->second.readsOnly) return false;
  return it->second.readsOnly({args.begin() + 1, args.end()});
}

namespace {
std::filesystem::path& DataDirState() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

const std::filesystem::path& DataDirOption() {
  return DataDirState();
}

void PrintText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string EscapeForLine(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<long long> ParseWhole(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // "12x" stops at the x and is refused, as is a value clamped to the long long range.
  if (*end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

static void PrintHelp() {
  std::printf("usage: mahjong-tool [--data-dir DIR] [--services URL] COMMAND [ARGS...]\n\n");
  std::printf(
      "  --services URL  one server for every services endpoint (gate, remote settings, CDN,\n"
      "                  catalogue), e.g. from mahjong-services; also $MAHJONG_SERVICES (the\n"
      "                  option wins); default: the maker's https servers\n\ncommands:\n");
  for (const auto& [name, command] : ToolCommand::Registry()) {
    std::printf("  %-10s %s\n", name.c_str(), command.summary.c_str());
  }
  std::printf("\n`mahjong-tool COMMAND --help` describes one command.\n");
}

int RunToolMain(int argc, char** argv, const ToolHost& host) {
  // The option belongs to this run only (tests call this entry point many times in one process).
  struct ClearOption {
    ~ClearOption() { DataDirState().clear(); }
  } clearOption;
  DataDirState().clear();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--data-dir") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "mahjong-tool: --data-dir needs a directory\n");
        return 2;
      }
      DataDirState() = argv[++i];
      engine::Paths::SetDataDirOverride(DataDirState());
    } else if (arg.rfind("--data-dir=", 0) == 0) {
      DataDirState() = arg.substr(11);
      engine::Paths::SetDataDirOverride(DataDirState());
    } else {
      args.push_back(std::move(arg));
    }
  }
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp();
    return args.empty() ? 2 : 0;
  }
  auto it = ToolCommand::Registry().find(args[0]);
  if (it == ToolCommand::Registry().end()) {
    std::fprintf(stderr, "mahjong-tool: unknown command '%s' (see --help)\n", args[0].c_str());
    return 2;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (it->second.readsOnly && it->second.readsOnly(rest)) {
    // A command that only reads never makes the data directory: a missing one is said, not made.
    const std::filesystem::path dir = engine::Paths::DataDir();
    if (std::error_code ec; !std::filesystem::is_directory(dir, ec)) {
      const bool there = std::filesystem::exists(dir, ec);
      std::fprintf(
          stderr, "mahjong-tool: cannot use the data directory: %s %s (%s only reads it and makes nothing)\n",
          dir.c_str(), there ? "is not a folder" : "does not exist", args[0].c_str());
      return 1;
    }
  }
  return it->second.hostedRun ? it->second.hostedRun(rest, host) : it->second.run(rest);
}

}  // namespace tools

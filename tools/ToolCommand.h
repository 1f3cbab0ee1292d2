// The subcommands of `mahjong-tool`. Each command registers itself from its own source file with a
// static `ToolCommand::Registrar`; main() strips the global options (--data-dir) and dispatches. What the
// commands need from the layers above this one (the program's) comes in a ToolHost that main() fills.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}
namespace engine::adnet {
class AdSimulator;
}

namespace tools {

// The game joined to the services package as `mahjong` joins them (app/gameservices, above this layer),
// for the commands that play the game. Empty members: the game keeps its own "ads off" hooks.
struct ToolHost {
  // Makes the ads' bootstrap over these simulated networks, as the game's loading scene does.
  std::function<void(engine::adnet::AdSimulator& networks)> startAds;
  // Fills the game's hooks with the services package once the main scene's canvas exists.
  std::function<void(engine::Node* canvas)> connectServices;
};

struct ToolCommand {
  using Run = std::function<int(const std::vector<std::string>& args)>;
  // Whether a run with these args (the command name excluded) only reads the data directory: such a
  // run must never make the directory or a store.
  using ReadsOnly = std::function<bool(const std::vector<std::string>& args)>;
  // A command that plays the game with the program's host.
  using HostedRun = std::function<int(const std::vector<std::string>& args, const ToolHost& host)>;
  std::string name;
  std::string summary;  // one line for `mahjong-tool --help`
  Run run;              // args exclude the command name; returns the exit code
  ReadsOnly readsOnly;  // empty: the command may write
  HostedRun hostedRun;  // set instead of run by the commands that need the host

  static std::map<std::string, ToolCommand>& Registry();

  struct Registrar {
    Registrar(std::string name, std::string summary, Run run, ReadsOnly readsOnly = {});
    Registrar(std::string name, std::string summary, HostedRun run);
  };
};

// Whether the command line (argv after the program's name, global options included) names a command
// run that only reads the data directory.
bool CommandReadsOnly(int argc, char** argv);

// The directory given with --data-dir to this run; empty when none was given (tools that need a store
// then work on a temporary one, never on the player's data).
const std::filesystem::path& DataDirOption();

// A whole decimal number (the whole text, within long long); nullopt otherwise. For command arguments.
std::optional<long long> ParseWhole(const std::string& text);

// Writes text to standard output as it is.
void PrintText(const std::string& text);
// Keeps a value to one line of a listing: tabs, line breaks and other control characters are escaped.
std::string EscapeForLine(const std::string& text);

// Dispatches argv (after the program name): handles --help, --data-dir DIR anywhere, and the command.
int RunToolMain(int argc, char** argv, const ToolHost& host = {});

}  // namespace tools

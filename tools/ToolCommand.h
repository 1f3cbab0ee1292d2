// The subcommands of `mahjong-tool`. Each command registers itself from its own source file with a
// static `ToolCommand::Registrar`; main() strips the global options (--data-dir) and dispatches.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct ToolCommand {
  using Run = std::function<int(const std::vector<std::string>& args)>;
  // Whether a run with these args (the command name excluded) only reads the data directory: such a
  // run must never make the directory or a store.
  using ReadsOnly = std::function<bool(const std::vector<std::string>& args)>;
  std::string name;
  std::string summary;  // one line for `mahjong-tool --help`
  Run run;              // args exclude the command name; returns the exit code
  ReadsOnly readsOnly;  // empty: the command may write

  static std::map<std::string, ToolCommand>& Registry();

  struct Registrar {
    Registrar(std::string name, std::string summary, Run run, ReadsOnly readsOnly = {});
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
int RunToolMain(int argc, char** argv);

}  // namespace tools

// `mahjong-tool autoplay`: plays every level of every mode and every daily level through the real
// screens at full speed and prints what happened (a table, and one line of JSON with --json). Registers
// itself with the tool dispatcher; the entry point and the argument parser are public for tests.
#pragma once

#include <string>
#include <vector>

#include "tools/ToolCommand.h"
#include "tools/autoplay/AutoplayOptions.h"

namespace tools::autoplay {

// Reads the command's arguments (after "autoplay") into out; returns the fault for the user, or empty.
// help and json are set by --help and --json.
std::string ParseAutoplayArgs(const std::vector<std::string>& args, AutoplayOptions& out, bool& help,
                              bool& json);

// Returns the exit code: 0 every level won with no error line, 1 otherwise, 2 for bad arguments. The
// game's services are started through `host`, as the program that runs the command joins them.
int RunAutoplayCommand(const std::vector<std::string>& args, const ToolHost& host);

}  // namespace tools::autoplay

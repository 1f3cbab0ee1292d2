// `mahjong-tool deal`: starts one level on a headless board with a seed and prints the dealt board as JSON
// (every tile with its place, face and freedom, the pairs in deal order, redeals and restarts). Registers
// itself with the tool dispatcher; the entry point and the JSON maker are public for tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tools::board {

class BoardHarness;
struct DealOutcome;

// args exclude "deal": --mode M --level L [--daily] [--seed S] [--bare]. Returns the exit code: 0, 1 when
// the deal never settled, 2 for bad arguments (with the reason on stderr).
int RunDealCommand(const std::vector<std::string>& args);

// The board on the harness's game screen after `outcome`, as the command prints it.
nlohmann::ordered_json DealJson(BoardHarness& harness, const DealOutcome& outcome);

}  // namespace tools::board

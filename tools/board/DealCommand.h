// `mahjong-tool deal`: deals one level with a seed and prints the dealt board as JSON (every tile with its
// place, face and freedom, the pairs in deal order, redeals and restarts): through the headless game
// screen with template tiles, or with --bare on the board state alone. Registers itself with the
// tool dispatcher; the entry point and the JSON makers are public for tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/rules/BoardState.h"
#include "game/rules/Dealer.h"

namespace tools::board {

class BoardHarness;
struct DealOutcome;

// args exclude "deal": --mode M --level L [--daily] [--seed S] [--bare]. Returns the exit code: 0, 1 when
// the deal never settled, 2 for bad arguments (with the reason on stderr).
int RunDealCommand(const std::vector<std::string>& args);

// The board on the harness's game screen after `outcome`, as the command prints it.
nlohmann::ordered_json DealJson(BoardHarness& harness, const DealOutcome& outcome);

// The same board dealt on the board state alone (`deal` its last deal; `layers` the layout's layer count).
nlohmann::ordered_json DealJson(const game::BoardState& board, const game::DealResult& deal, int layers);

}  // namespace tools::board

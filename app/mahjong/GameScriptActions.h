// Script actions of the game for tests, demos and reviewers: `call tap-pair [optional]` taps the next
// dealt pair that is free on the board, the way a player would, through the tiles' buttons (with
// "optional" a cleared board is no failure); `call expect-won` checks that the board was cleared.
#pragma once

namespace mahjong {
void RegisterGameScriptActions();
}

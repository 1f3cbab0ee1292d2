// What `mahjong --theme N` does: stores tile theme N in the player's profile as the options dialog would,
// before the first screen reads it. Called by main() once the store is open; main thread.
#pragma once

#include <string>

namespace mahjong {

// Writes the theme into the saved profile (a new one when there is none yet) and commits it. False with
// the reason when the saved profile cannot be read: it is then left as it is for the game to set aside.
bool StoreThemeChoice(int theme, std::string& error);

}  // namespace mahjong

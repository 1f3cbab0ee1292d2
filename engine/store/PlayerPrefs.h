// The run's one preference store, opened in the persistent data directory on first use. Both the game
// and the services package write through it, so their keys share one name space. Close() saves and
// closes it (at quit; tests between runs). Main thread only.
#pragma once

#include "engine/store/Prefs.h"

namespace engine {

class PlayerPrefs {
 public:
  static Prefs& Get();
  static void Close();
};

}  // namespace engine

/*
 * Close() destroys the store, so a reference from an earlier Get() dangles; the next Get() opens
 * the file again.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/platform/Paths.h"

namespace engine {
namespace {
std::unique_ptr<Prefs>& Slot() {
  static std::unique_ptr<Prefs> prefs;
  return prefs;
}
}  // namespace

Prefs& PlayerPrefs::Get() {
  auto& slot = Slot();
  if (!slot) slot = Prefs::Open(Paths::DataDir());
  return *slot;
}

void PlayerPrefs::Close() {
  Slot().reset();
}

}  // namespace engine

/*
 * Inner ends only lower the depth; the outermost end saves and returns that result.
 */
#include "engine/store/PrefsBatch.h"

#include "engine/log/Log.h"

namespace engine {

bool Prefs::EndBatch() {
  if (batchDepth_ == 0) {
    Log::Error("Prefs: a batch was ended that was never begun; saving now");
    return Save();
  }
  if (--batchDepth_ > 0) return true;
  return Save();
}

}  // namespace engine

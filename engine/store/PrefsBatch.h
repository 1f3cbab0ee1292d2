// A scoped batch of preference writes: while one is alive, Save() on its store holds back, and the end of
// the outermost one commits every write made meanwhile in one transaction, so a crash keeps all of them
// or none. Made on the stack around the writes of one moment (a win); nests. Main thread.
#pragma once

#include "engine/store/Prefs.h"

namespace engine {

class PrefsBatch {
 public:
  // `prefs` must outlive the batch.
  explicit PrefsBatch(Prefs& prefs) : prefs_(prefs) { prefs_.BeginBatch(); }
  ~PrefsBatch() { prefs_.EndBatch(); }
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

 private:
  Prefs& prefs_;
};

}  // namespace engine

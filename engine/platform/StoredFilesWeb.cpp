#include <emscripten.h>

#include "engine/platform/StoredFiles.h"

namespace {

// One copy to IndexedDB at a time; a request during a copy makes one more copy after it, so the last
// write always reaches the storage.
EM_JS(void, mahjong_sync_stored_files, (), {
  if (Module.mahjongSyncing) {
    Module.mahjongSyncAgain = true;
    return;
  }
  var done = function(err) {
    if (err) console.error('mahjong: cannot save to the browser storage: ' + err);
    Module.mahjongSyncing = false;
    if (Module.mahjongSyncAgain) {
      Module.mahjongSyncAgain = false;
      Module.mahjongSyncing = true;
      FS.syncfs(false, done);
    }
  };
  Module.mahjongSyncing = true;
  FS.syncfs(false, done);
});

}  // namespace

namespace engine {

void SyncStoredFiles() {
  mahjong_sync_stored_files();
}

}  // namespace engine

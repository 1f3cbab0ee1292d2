// Makes the files written below the data directory durable where the platform keeps them apart from the
// process: in the browser they live in memory until copied to IndexedDB. On the desktop a written file is
// already on disk and this does nothing. Main thread; returns at once (the browser copies in the
// background, one copy at a time, another after it when asked meanwhile).
#pragma once

namespace engine {

void SyncStoredFiles();

}  // namespace engine

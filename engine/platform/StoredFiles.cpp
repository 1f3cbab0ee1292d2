#include "engine/platform/StoredFiles.h"

namespace engine {

void SyncStoredFiles() {}

}  // namespace engine

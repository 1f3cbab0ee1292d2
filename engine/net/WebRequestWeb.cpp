#include "engine/net/WebRequest.h"

namespace engine {

// The browser build's requests hold no transfer of their own.
WebRequest::~WebRequest() = default;

}  // namespace engine

#include "engine/platform/Md5.h"

namespace engine {

// The browser build has no OpenSSL.
std::string Md5Hex(std::string_view bytes) {
  return PlainMd5Hex(bytes);
}

}  // namespace engine

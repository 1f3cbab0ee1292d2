#include "engine/platform/Md5.h"

namespace engine {

// The game's own MD5 in every build: a crypto library linked for the digest of a few short names would be
// mapped and relocated at every start, asked or not.
std::string Md5Hex(std::string_view bytes) {
  return PlainMd5Hex(bytes);
}

}  // namespace engine

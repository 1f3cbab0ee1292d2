// The MD5 digest as 32 lower-case hex digits; names download cache files after their URL. Pure; any
// thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The game's digest: PlainMd5Hex, in the desktop and the browser builds alike.
std::string Md5Hex(std::string_view bytes);

// The plain RFC 1321 algorithm, computed here without a crypto library.
std::string PlainMd5Hex(std::string_view bytes);

}  // namespace engine

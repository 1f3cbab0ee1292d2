// The MD5 digest as 32 lower-case hex digits; names download cache files after their URL. Pure; any
// thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Empty only when the crypto library cannot compute MD5 at all (logged).
std::string Md5Hex(std::string_view bytes);

// The same digest computed here, without a crypto library: what Md5Hex is in the browser build.
std::string PlainMd5Hex(std::string_view bytes);

}  // namespace engine

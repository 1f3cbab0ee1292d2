/*
 * Hashes a byte string in one library call and spells the 16 digest bytes out as 32 hex digits.
 */
#include "engine/platform/Md5.h"

#include <openssl/evp.h>

#include "engine/log/Log.h"

namespace engine {

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
    Log::Error("MD5 digest unavailable from the crypto library");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (unsigned int i = 0; i < 16; ++i) {
    // The high half of a byte comes first: 0x3f in byte 0 puts '3' at index 0 and 'f' at index 1.
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0x0f];
  }
  return out;
}

}  // namespace engine

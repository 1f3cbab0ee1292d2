#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "engine/platform/Md5.h"

namespace engine {
namespace {

// OpenSSL's digest, the reference the game's own is held to (the game itself links no crypto library).
std::string OpenSslMd5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return "no digest";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0f];
  }
  return out;
}

TEST(Md5Test, MatchesEveryRfc1321TestVector) {
  struct Case {
    const char* input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

TEST(Md5Test, HashesBytesNotCStringsAndKeepsLeadingZeros) {
  // An embedded zero byte must be hashed, not treated as the end.
  EXPECT_NE(Md5Hex(std::string_view("a\0b", 3)), Md5Hex("a"));
  EXPECT_EQ(Md5Hex(std::string_view("\0", 1)), "93b885adfe0da089cdf634904fd59f71");
  // A digest that begins with a zero byte still has 32 digits.
  std::string digest = Md5Hex("363");
  EXPECT_EQ(digest, "00411460f7c92d2124a67ea0f4cb5f85");
  for (char c : Md5Hex("https://example.com/icon.png"))
    EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
}

// The game's own MD5 gives the crypto library's digest, across the block edges (55, 56, 64 bytes) and for
// bytes above 0x7f.
TEST(Md5Test, PlainMd5MatchesTheCryptoLibrary) {
  std::vector<std::string> inputs = {"",
                                     "a",
                                     "abc",
                                     std::string(55, 'x'),
                                     std::string(56, 'x'),
                                     std::string(63, 'y'),
                                     std::string(64, 'y'),
                                     std::string(65, 'y'),
                                     std::string(1000, 'z'),
                                     std::string("\xff\x80\0\x01", 4)};
  for (const std::string& input : inputs) {
    EXPECT_EQ(PlainMd5Hex(input), OpenSslMd5Hex(input)) << input.size();
    EXPECT_EQ(Md5Hex(input), OpenSslMd5Hex(input)) << input.size();
  }
  EXPECT_EQ(PlainMd5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

}  // namespace
}  // namespace engine

// std::to_chars and std::from_chars for float and double where the standard library has them, and a
// stand-in over the C library where it does not (libc++ 13, which the web build's toolchain ships). The
// stand-in writes the shortest text that reads back as the same value and reads what from_chars reads
// (no leading space or '+', no hexadecimal); the text may differ in form (exponent or not) from the
// standard one.
#pragma once

#include <cerrno>
#include <charconv>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// The stand-ins themselves, on every platform (so the desktop tests hold them to the standard ones).
template <std::floating_point T>
std::to_chars_result CFloatToChars(char* first, char* last, T value) {
  char text[64];
  int length = 0;
  constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(std::strtod(text, nullptr)) == value) break;
  }
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, std::errc()};
}

template <std::floating_point T>
std::from_chars_result CFloatFromChars(const char* first, const char* last, T& value) {
  // strtod takes more forms than from_chars: leading space and '+' are refused here.
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, std::errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const size_t used = static_cast<size_t>(end - text.c_str());
  // "0x1p3" is hexadecimal to strtod; from_chars reads its "0" alone.
  const size_t x = text.find_first_of("xX");
  if (x != std::string::npos && x < used) {
    value = (text[0] == '-') ? -T(0) : T(0);
    return {first + x, std::errc()};
  }
  if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
  value = static_cast<T>(parsed);
  return {first + used, std::errc()};
}

template <std::floating_point T>
std::to_chars_result FloatToChars(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return CFloatToChars(first, last, value);
#endif
}

template <std::floating_point T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return CFloatFromChars(first, last, value);
#endif
}

}  // namespace engine

// std::to_chars and std::from_chars for float and double where the standard library has them, and a
// stand-in over the C library where it does not (libc++ 13, which the web build's toolchain ships). The
// stand-in writes the shortest text that reads back as the same value and reads what from_chars reads
// (no leading space or '+'); the text may differ in form (exponent or not) from the standard one.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <class T>
requires std::is_floating_point_v<T> std::to_chars_result FloatToChars(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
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
#endif
}

template <class T>
requires std::is_floating_point_v<T> std::from_chars_result FloatFromChars(const char* first,
                                                                           const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  // strtod takes more forms than from_chars: leading space, '+', hexadecimal.
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, std::errc::invalid_argument};
  const std::string text(first, last);
  if (text.find_first_of("xX") != std::string::npos) return {first, std::errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = static_cast<T>(parsed);
  return {stop, std::errc()};
#endif
}

}  // namespace engine

#pragma once
// Forced into every web source: what Debian's Emscripten 3.1.6 libc++ lacks of C++20 and the
// game uses, built on the compiler's own support.
#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Floating-point to_chars and from_chars came with libc++ 17.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
namespace steelwave_compat {

template <class Float>
std::from_chars_result FromChars(const char* first, const char* last, Float& value) {
  char text[128];
  const std::size_t length = std::size_t(last - first);
  // std::from_chars takes no leading space or sign other than '-', nor a hexadecimal prefix.
  if (length == 0 || length >= sizeof text || std::strchr(" \t\n\r\f\v+", *first) != nullptr)
    return {first, std::errc::invalid_argument};
  std::memcpy(text, first, length);
  text[length] = '\0';
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = Float(0);
    return {first + (digits - text) + 1, std::errc()};
  }
  errno = 0;
  char* end = nullptr;
  const long double parsed = std::strtold(text, &end);
  if (end == text) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text);
  const Float narrowed = Float(parsed);
  const bool finite = parsed - parsed == 0.0L;
  const bool overflowed = finite && narrowed - narrowed != Float(0);
  const bool underflowed = parsed != 0.0L && narrowed == Float(0);
  if (errno == ERANGE || overflowed || underflowed) return {ptr, std::errc::result_out_of_range};
  value = narrowed;
  return {ptr, std::errc()};
}

template <class Float>
std::to_chars_result ToChars(char* first, char* last, Float value, int maxDigits) {
  char text[64];
  int written = 0;
  // The shortest %g form that reads back as the same value.
  for (int digits = 1; digits <= maxDigits; ++digits) {
    written = std::snprintf(text, sizeof text, "%.*g", digits, double(value));
    if (Float(std::strtod(text, nullptr)) == value) break;
  }
  if (written <= 0 || written > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, std::size_t(written));
  return {first + written, std::errc()};
}

}  // namespace steelwave_compat

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return steelwave_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return steelwave_compat::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return steelwave_compat::ToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return steelwave_compat::ToChars(first, last, value, 17);
}
}  // namespace std
#endif

/*
 * Reads numbers from the start of a text after its full-width characters are mapped to ASCII.
 * TextToReal picks out the digits, point and exponent itself, rebuilds them as a plain string and
 * parses that with std::from_chars. The two integer readers accumulate digits directly: one wraps
 * at 32 bits, the other stops at the 64-bit limit. All three share the skipping of white space and
 * sign, and stop at the first byte that does not fit.
 */
#include "text/parsing.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace sweep {
namespace {

// White space is the blank and the bytes tab through carriage return (9 to 13), the same set the C
// locale's isspace accepts.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips leading white space and an optional sign; tells whether the sign was '-'.
std::size_t SkipSpaceAndSign(std::string_view t, bool& negative) {
  std::size_t i = 0;
  while (i < t.size() && IsSpace(t[i])) ++i;
  negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  return i;
}

}  // namespace

double TextToReal(std::string_view text, CodePage cp) {
  const Text t = MapFullWidth(text, cp);
  bool negative;
  std::size_t i = SkipSpaceAndSign(t, negative);

  const std::size_t wholeStart = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  const std::string_view whole(t.data() + wholeStart, i - wholeStart);
  std::string_view fraction;
  if (i < t.size() && t[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    fraction = std::string_view(t.data() + fractionStart, i - fractionStart);
  }
  // A lone sign or point, such as "-" or " +.", holds no digit and reads 0.
  if (whole.empty() && fraction.empty()) return 0;

  // The exponent counts only when at least one digit follows the letter and its sign.
  std::string_view exponentText;
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    std::size_t j = i + 1;
    const bool exponentNegative = j < t.size() && t[j] == '-';
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    const std::size_t digitsStart = j;
    while (j < t.size() && IsDigit(t[j])) {
      // Capping at 10^9 keeps a long run of exponent digits from overflowing, while staying far
      // beyond any exponent a double can reach.
      exponent = std::min(exponent * 10 + (t[j] - '0'), 1000000000LL);
      ++j;
    }
    if (j > digitsStart) {
      exponentText = std::string_view(t.data() + i + 1, j - i - 1);
      if (exponentNegative) exponent = -exponent;
    } else {
      exponent = 0;
    }
  }

  std::string number;
  number.reserve(whole.size() + fraction.size() + exponentText.size() + 3);
  // The sign is kept aside and applied at the end, and a missing whole part becomes "0", so ".5"
  // is rebuilt as "0.5".
  number += whole.empty() ? std::string_view("0") : whole;
  if (!fraction.empty()) {
    number += '.';
    number += fraction;
  }
  if (!exponentText.empty()) {
    number += 'e';
    number += exponentText.front() == '+' ? exponentText.substr(1) : exponentText;
  }

  double value = 0;
  const auto read = std::from_chars(number.data(), number.data() + number.size(), value,
                                    std::chars_format::general);
  if (read.ec == std::errc::result_out_of_range) {
    // Out of range only far beyond 1e308 or below 1e-324: the position of the first
    // non-zero digit tells which.
    const std::size_t firstWhole = whole.find_first_not_of('0');
    long long lead;
    if (firstWhole != std::string_view::npos) {
      // lead is the decimal exponent of the first non-zero digit: whole "00123" gives 2, and
      // fraction "0045" gives -3. Added to the exponent, a sum above 0 means overflow to infinity;
      // otherwise the value underflows to 0.
      lead = static_cast<long long>(whole.size() - firstWhole) - 1;
    } else {
      const std::size_t firstFraction = fraction.find_first_not_of('0');
      lead = -static_cast<long long>(firstFraction) - 1;
    }
    value = lead + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::int32_t TextToInteger(std::string_view text, CodePage cp) {
  const Text t = MapFullWidth(text, cp);
  bool negative;
  std::uint32_t value = 0;
  for (std::size_t i = SkipSpaceAndSign(t, negative); i < t.size() && IsDigit(t[i]); ++i)
    value = value * 10u + static_cast<std::uint32_t>(t[i] - '0');
  // Negating in unsigned arithmetic wraps modulo 2^32, so "-2147483648" reads as the minimum and
  // "4294967295" reads as -1.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::int64_t TextToWholeNumber(std::string_view text, CodePage cp) {
  const Text t = MapFullWidth(text, cp);
  bool negative;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (std::size_t i = SkipSpaceAndSign(t, negative); i < t.size() && IsDigit(t[i]); ++i) {
    const int digit = t[i] - '0';
    // Comparing against (kMax - digit) / 10 before multiplying pins the value at kMax instead of
    // overflowing.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace sweep

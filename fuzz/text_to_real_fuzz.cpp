// TextToReal against the C library's own reading of the same number: the leading
// [blanks][sign]digits[.digits][e|E|d|D[sign]digits] of the text, full-width forms mapped.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "fuzz_check.h"

using namespace sweep;

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Builds the text strtod should read: blanks, a sign, digits with at most one point, and an
// exponent only when a digit follows its marker, with a 'd' or 'D' marker written as 'e'.
double Reference(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) ++i;
  std::string number;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) number += t[i++];
  std::size_t digits = 0;
  while (i < t.size() && Digit(t[i])) number += t[i++], ++digits;
  if (i < t.size() && t[i] == '.') {
    number += t[i++];
    while (i < t.size() && Digit(t[i])) number += t[i++], ++digits;
  }
  // With no digit before or after the point, as in "-.e5", the reading is a positive 0, even after
  // a minus sign.
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exponent += t[j++];
    const std::size_t first = j;
    while (j < t.size() && Digit(t[j])) exponent += t[j++];
    // "1e" or "1e+" drops the exponent, and the reading is 1.
    if (j > first) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const CodePage cp = fuzz::PageOf(data[0]);
  const std::string_view text = fuzz::Rest(data, size);
  const double value = TextToReal(text, cp);
  // The reference reads the text after its full-width forms have been mapped to ASCII.
  const double expected = Reference(MapFullWidth(text, cp));
  FUZZ_CHECK(!std::isnan(value), "TextToReal gave NaN");
  // The sign bit is compared as well, since 0.0 == -0.0: "-0" must read as negative zero.
  FUZZ_CHECK(value == expected && std::signbit(value) == std::signbit(expected),
             "TextToReal gave %.17g, the C library reads %.17g", value, expected);
  return 0;
}

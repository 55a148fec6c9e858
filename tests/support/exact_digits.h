// The oracle of the "%.13g" form, independent of the program's own printing: the 13
// significant digits of a double taken from its exact decimal expansion, rounded half up
// at 17 digits and then at 13. The tests and the fuzz target both hold RealToText to it.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sweep::testing {

// The digits as "[-]d.ddddddddddddde<exponent>", which strtod and from_chars read.
inline std::string ExactThirteenDigits(double x) {
  char buffer[800];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 780).ptr;
  const std::string text(buffer, end);
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int exponent = std::atoi(text.c_str() + e + 1);
  for (int keep : {17, 13}) {
    const auto at = static_cast<std::size_t>(keep);
    const bool up = digits[at] >= '5';
    digits.replace(at, std::string::npos, digits.size() - at, '0');
    int i = keep - 1;
    for (; up && i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
    if (up && i >= 0) ++digits[static_cast<std::size_t>(i)];
    if (up && i < 0) {
      digits.insert(0, 1, '1');
      digits.pop_back();
      ++exponent;
    }
  }
  return (x < 0 ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1, 12) + "e" + std::to_string(exponent);
}

}  // namespace sweep::testing

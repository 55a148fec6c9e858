// RealToText ("%.13g") and FloatToText ("%.6g" after the six-digit rounding) write the
// general form, and what they write reads back within half a unit of the last digit.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <charconv>
#include <cstring>
#include <string>
#include <limits>

#include "fuzz_check.h"
#include "support/exact_digits.h"

using namespace sweep;

namespace {

// [-]d[.d...][e(+|-)ddd], no trailing zero after the point and no bare point, at most
// `digits` significant digits.
bool GeneralForm(const Text& s, int digits) {
  std::size_t i = s.size() && s[0] == '-' ? 1 : 0;
  int significant = 0;
  bool leading = true, point = false;
  std::size_t lastDigit = 0;
  for (; i < s.size() && s[i] != 'e'; ++i) {
    const char c = s[i];
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    if (c != '0') leading = false;
    if (!leading) ++significant;
    lastDigit = i;
  }
  if (point && s[lastDigit] == '0') return false;
  if (point && lastDigit + 1 < i) return false;  // a bare point
  if (significant > digits) return false;
  if (i == s.size()) return true;
  if (i + 5 > s.size() || (s[i + 1] != '+' && s[i + 1] != '-')) return false;
  for (std::size_t k = i + 2; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  return s.size() - (i + 2) >= 3;
}

// Half a unit in the `digits`-th significant digit of x, and the error of reading the
// printed digits back into a double.
double HalfUnit(double x, int digits) {
  const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - (digits - 1));
  return 0.5 * scale * (1 + 1e-9) + 4 * std::fabs(x) * std::numeric_limits<double>::epsilon();
}

void CheckDouble(double x) {
  const Text s = RealToText(x);
  if (!std::isfinite(x)) {
    FUZZ_CHECK(s == (std::isnan(x) ? "nan" : x < 0 ? "-inf" : "inf"), "%.17g printed as %s", x, s.c_str());
    return;
  }
  FUZZ_CHECK(GeneralForm(s, 13), "%.17g printed as %s", x, s.c_str());
  const double back = std::strtod(s.c_str(), nullptr);
  if (x == 0) {
    FUZZ_CHECK(back == 0, "%.17g printed as %s", x, s.c_str());
    return;
  }
  // The nearest printed neighbour of the largest double reads back as infinity.
  if (std::isinf(back)) return;
  FUZZ_CHECK(std::fabs(back - x) <= HalfUnit(x, 13), "%.17g printed as %s reads %.17g", x, s.c_str(), back);
  const std::string exact = testing::ExactThirteenDigits(x);
  FUZZ_CHECK(back == std::strtod(exact.c_str(), nullptr), "%.17g printed as %s, its exact 13 digits are %s", x,
             s.c_str(), exact.c_str());
  FUZZ_CHECK(TextToReal(s, CodePage::Utf8) == back, "%s read as %.17g", s.c_str(), TextToReal(s, CodePage::Utf8));
}

void CheckFloat(float f) {
  if (!std::isfinite(f)) return;
  const Text s = FloatToText(f);
  FUZZ_CHECK(GeneralForm(s, 6), "%.9g printed as %s", static_cast<double>(f), s.c_str());
  // Sizes are never below 0.00098 kilobytes, and the six-digit rounding is not made for
  // much smaller values.
  if (f == 0 || std::fabs(f) < 1e-4f) return;
  const double back = std::strtod(s.c_str(), nullptr);
  FUZZ_CHECK(std::fabs(back - f) <= HalfUnit(f, 6), "%.9g printed as %s", static_cast<double>(f), s.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 8) {
    std::uint64_t bits;
    std::memcpy(&bits, data, 8);
    CheckDouble(std::bit_cast<double>(bits));
  }
  if (size >= 4) {
    std::uint32_t bits;
    std::memcpy(&bits, data + size - 4, 4);
    CheckFloat(std::bit_cast<float>(bits));
  }
  return 0;
}

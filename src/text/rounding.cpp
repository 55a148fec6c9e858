#include "text/rounding.h"

#include <array>
#include <cmath>
#include <limits>

namespace sweep {
namespace {

// Powers of ten as the nearest doubles; up to 1e22 they are exact. A float's exponent
// never needs more than 10^39, which the callers build from 10^38 by one more factor.
constexpr std::array<double, 39> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
    1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38};

}  // namespace

double PowerOfTen(int n) {
  if (n >= 0 && n < static_cast<int>(kPowersOfTen.size())) return kPowersOfTen[n];
  return std::pow(10.0, n);
}

double RoundPlaces(double x, int n) {
  if (x == 0) return x;
  const double scale = PowerOfTen(n);
  const double scaled = std::fabs(x) * scale + 1e-12;
  // A value too large to scale has no places left to round.
  if (std::isinf(scaled) && std::isfinite(x)) return x;
  double whole = std::trunc(scaled);
  if (scaled - whole >= 0.5) whole = whole + 1;
  const double rounded = whole / scale;
  return x < 0 ? -rounded : rounded;
}

double IntegerDivide(double a, double b) {
  if (b == 0) return 0;
  return std::trunc(a / b);
}

std::int64_t Truncate(double x) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (std::isnan(x)) return 0;
  if (x >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (x < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

}  // namespace sweep

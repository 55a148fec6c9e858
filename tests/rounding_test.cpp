// RoundPlaces, Truncate and IntegerDivide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "text/text.h"

namespace sweep {
namespace {

// Infinity and NaN are the edge inputs the cases below feed to each function.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Each case is compared with EXPECT_EQ, so the rounded double must match the literal exactly, not
// just come close.
TEST(RoundPlaces, HalfAwayFromZero) {
  const struct {
    double x;
    int places;
    double rounded;
  } cases[] = {
      {2.5, 0, 3},
      {-2.5, 0, -3},
      {2.4999, 0, 2},
      {1.005, 2, 1.01},       // 100.49999… before the nudge of 1e-12
      {0.000015, 5, 0.00002},  // 1.4999999999999998 likewise
      {3.0 / 1024, 5, 0.00293},
      {-3.0 / 1024, 5, -0.00293},
      {5.0 / 1048576, 5, 0},
      {6.0 / 1048576, 5, 0.00001},
      {15.0 / 1048576, 5, 0.00001},
      {2000000.0 / 1024, 5, 1953.125},
      {1953.125 / 1024, 5, 1.90735},
      {1025.0 / 1024, 5, 1.00098},
      {1e305, 5, 1e305},  // too large to scale: nothing left to round
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundPlaces(c.x, c.places), c.rounded) << c.x << " to " << c.places << " places";

  EXPECT_TRUE(std::signbit(RoundPlaces(-0.0, 5)));  // zero comes back as it was
  // Infinity passes through RoundPlaces unchanged.
  EXPECT_EQ(RoundPlaces(kInf, 5), kInf);
}

TEST(Truncate, TowardZeroAndSaturating) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    double x;
    // Values past the int64 range, infinities included, pin to kMax or kMin, and NaN gives 0;
    // 4294967296.5 keeps its half exactly in a double, so it truncates to 4294967296.
    std::int64_t truncated;
  } cases[] = {
      {2.9, 2},          {-2.9, -2},   {0.99999, 0},  {1048576.0, 1048576}, {4294967296.5, 4294967296},
      {-9223372036854775808.0, kMin},  {1e19, kMax},  {-1e19, kMin},        {kInf, kMax},
      {-kInf, kMin},     {kNan, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Truncate(c.x), c.truncated) << c.x;
}

TEST(IntegerDivide, TowardZero) {
  EXPECT_EQ(IntegerDivide(25, 10), 2);
  // Toward zero, -25 / 10 gives -2, not -3 as flooring would.
  EXPECT_EQ(IntegerDivide(-25, 10), -2);
  EXPECT_EQ(IntegerDivide(9, 10), 0);
  // A numerator beyond 32 bits still divides exactly: (1e15 + 9) / 10 drops the 0.9 and gives
  // 1e14.
  EXPECT_EQ(IntegerDivide(1e15 + 9, 10), 1e14);
  // A zero divisor yields 0 rather than failing.
  EXPECT_EQ(IntegerDivide(7, 0), 0);
}

}  // namespace
}  // namespace sweep

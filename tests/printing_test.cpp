// RealToText and FloatToText: the window's figures and the size column, printed.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "cleaning/cleaning.h"
#include "support/exact_digits.h"
#include "text/text.h"

namespace sweep {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The size column: bytes to kilobytes as the scan computes them, then printed.
Text SizeText(std::int64_t bytes) { return FloatToText(Kilobytes(bytes)); }

TEST(FloatToText, SizeColumnTexts) {
  const struct {
    std::int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1, "0.00098"},
      {1000, "0.97656"},
      {1023, "0.99902"},
      {1024, "1"},
      {1030, "1.00586"},
      {1234, "1.20508"},
      {1536, "1.5"},
      {1048576, "1024"},
      {16777217, "16384"},  // above 16 MiB the low bits are lost in the float
      {123456789, "120563"},
      {1073741824, "1.04858e+006"},
      {-1, "-0.00098"},  // a file that vanished before it was sized
  };
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes << " bytes";
}

TEST(FloatToText, SixDigitRounding) {
  const struct {
    float f;
    const char* text;
  } cases[] = {
      // Ties are decided on the computed value, so they go either way.
      {100000.5f, "100001"},
      {123456.5f, "123456"},
      {999999.5f, "1e+006"},  // rounds to a seventh digit
      {999999.0f, "999999"},
      {100000.0f, "100000"},
      {1048576.0f, "1.04858e+006"},
      {-1048576.0f, "-1.04858e+006"},
      {3.1415927f, "3.14159"},
      {0.5f, "0.5"},
      {0.0001f, "0.0001"},
      {0.00001f, "1e-005"},
      {-0.0f, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.f), c.text) << c.f;

  EXPECT_DOUBLE_EQ(RoundToSixDigits(1048576.0f), 1048580.0);
  EXPECT_DOUBLE_EQ(RoundToSixDigits(-1234.5678f), -1234.57);
  EXPECT_DOUBLE_EQ(RoundToSixDigits(0.00097656f), 0.00097656);
}

TEST(FloatToText, ValuesNoFileHasStillPrint) {
  EXPECT_EQ(FloatToText(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(FloatToText(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(FloatToText(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(FloatToText(std::numeric_limits<float>::max()), "3.40282e+038");
  EXPECT_EQ(FloatToText(1e-30f), "1e-030");
}

TEST(RealToText, GeneralNotationWithThirteenDigits) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1e13, "1e+013"},
      {1e-5, "1e-005"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-005"},
      {1953.125, "1953.125"},
      {1.90735, "1.90735"},
      {1.00098, "1.00098"},
      {0.1, "0.1"},
      {42, "42"},
      {2000000, "2000000"},
      {1234567890123, "1234567890123"},
      {9999999999999, "9999999999999"},
      {-2147483648.0, "-2147483648"},
      {-7, "-7"},
      {12345678901234, "1.234567890123e+013"},
      {9999999999999.5, "1e+013"},  // the carry moves the exponent
      {0.99999999999995, "1"},
      {-1.5, "-1.5"},
      {-0.00098, "-0.00098"},
      {-12345678901234, "-1.234567890123e+013"},
      {1e100, "1e+100"},
      {1.7976931348623157e308, "1.797693134862e+308"},
      {5e-324, "4.940656458412e-324"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {kNan, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealToText(c.x), c.text) << c.x;
}

TEST(RealToText, RoundsTwiceHalfUp) {
  // The exact value lies below the 13-digit half (…1234|99998913…), so rounding once
  // gives …123; at 17 digits it becomes …12350000 first, which then rounds up.
  const double x = 1.2345678901235;
  char once[32];
  const auto end = std::to_chars(once, once + sizeof once, x, std::chars_format::scientific, 12).ptr;
  ASSERT_EQ(std::string(once, end), "1.234567890123e+00");
  EXPECT_EQ(RealToText(x), "1.234567890124");
}

TEST(RealToText, JustBelowASeventeenDigitHalf) {
  // Exactly 4.0854706536834999 4999999999500…e-8: digit 18 is 4, so the 17 digits stay
  // and the 13-digit rounding goes down. Rounded to 25 digits the tail reads 5 and zeros.
  EXPECT_EQ(RealToText(4.0854706536835e-08), "4.085470653683e-008");
}

double Read(const std::string& text) {
  double value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(read.ptr, text.data() + text.size()) << text;
  return value;
}

TEST(RealToText, DigitsMatchTheExactExpansion) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> sizes(0, 4e6);
  std::uniform_real_distribution<double> counts(-1.2e13, 1.2e13);  // whole, about 1e13 either way
  for (int i = 0; i < 20000; ++i) {
    double x;
    switch (i % 4) {
      case 0: x = sizes(random); break;
      case 1: x = RoundPlaces(sizes(random) / 1024.0, 5); break;
      case 2: x = std::trunc(i % 8 == 2 ? counts(random) : sizes(random)); break;
      default: x = std::bit_cast<double>(random()); break;
    }
    if (!std::isfinite(x) || x == 0) continue;
    EXPECT_EQ(Read(RealToText(x)), Read(testing::ExactThirteenDigits(x))) << RealToText(x) << " for " << x;
  }
}

}  // namespace
}  // namespace sweep

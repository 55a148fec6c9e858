// TextToReal, TextToInteger and TextToWholeNumber: the figures read back from their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/code_pages.h"
#include "text/text.h"

namespace sweep {
namespace {

using namespace sweep::testing;

// Overflowing exponents are expected to read as infinity with the sign kept, never as an error.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The number is read up to the first character that cannot continue it, after leading whitespace
// and an optional sign. Either d or D also marks an exponent, and text that holds no number reads
// as 0.
TEST(TextToReal, ReadsALeadingNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1024", 1024},
      {"1024.9", 1024.9},
      {"1.04858e+006", 1048580},
      {"1.90735", 1.90735},
      {"  -12abc", -12},
      {"\t\n\v\f\r+7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"1.5d3", 1500},
      {"1.5D-3", 0.0015},
      {"2E2", 200},
      {"1e", 1},  // an exponent needs a digit
      {"1e+", 1},
      {"1e-x", 1},
      {"1,5", 1},
      {"1.2.3", 1.2},
      {"", 0},
      {"abc", 0},
      {".", 0},
      {"-", 0},
      {"- 5", 0},
      {"e5", 0},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e-400", 0},
      {"0.0000000000000000000000000000000000000000000000000000000001e-300", 0},
      {"0e99999999999999999999", 0},
  };
  // ASCII text reads the same under both code pages, so every case is checked under each of them.
  for (const auto& c : cases) {
    for (CodePage cp : {kGbk, kUtf8})
      EXPECT_EQ(TextToReal(c.text, cp), c.value) << '"' << c.text << "\" in " << PageName(cp);
  }
  // EXPECT_EQ cannot tell -0 from 0, so this checks that a negative underflow keeps its sign.
  EXPECT_TRUE(std::signbit(TextToReal("-1e-400", kUtf8)));
  // A 401-digit number with no exponent still overflows to infinity.
  EXPECT_EQ(TextToReal("1" + std::string(400, '0'), kUtf8), kInf);
}

// The full-width digits, sign, point, exponent letter and ideographic space count only in the
// encoding of their own code page.
TEST(TextToReal, ReadsFullWidthForms) {
  const struct {
    const char* text;
    CodePage cp;
    double value;
  } cases[] = {
      {"\xA3\xB1\xA3\xB0\xA3\xB2\xA3\xB4", kGbk, 1024},                        // １０２４
      {"\xA1\xA1\xA3\xAD\xA3\xB1\xA3\xAE\xA3\xB5\xA3\xE4\xA3\xB2", kGbk, -150},  // 　－１．５ｄ２
      {"\xA3\xB1\xA3\xC5\xA3\xB3", kGbk, 1000},                                  // １Ｅ３
      {"\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x94", kUtf8, 1024},
      {"\xE3\x80\x80\xEF\xBC\x8D\xEF\xBC\x91\xEF\xBC\x8E\xEF\xBC\x95\xEF\xBD\x84\xEF\xBC\x92", kUtf8,
       -150},
      // The other code page's full-width digits are not digits here.
      {"\xEF\xBC\x91", kGbk, 0},
      {"\xA3\xB1", kUtf8, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToReal(c.text, c.cp), c.value) << c.text;
}

// Reading stops at a point or an exponent, so "1.04858e+006" gives 1. The digits wrap modulo 2^32,
// so 4294967297, which is 2^32 + 1, reads as 1, and 2147483648 reads as INT32_MIN.
TEST(TextToInteger, ReadsDigitsOnlyAndWraps) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"41", 41},
      {"1024.9", 1024},
      {"1.04858e+006", 1},
      {"  -12abc", -12},
      {"+42x", 42},
      {"2147483647", 2147483647},
      {"2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"4294967295", -1},
      {"4294967297", 1},
      {"-4294967297", -1},
      {"99999999999999999999", 1661992959},
      {"", 0},
      {"Kb", 0},
      {"-", 0},
  };
  for (const auto& c : cases) {
    for (CodePage cp : {kGbk, kUtf8})
      EXPECT_EQ(TextToInteger(c.text, cp), c.value) << '"' << c.text << "\" in " << PageName(cp);
  }
}

// The promotion of the freed size reads its whole part this way: the digits of
// TextToInteger, without the 32-bit wrap.
TEST(TextToWholeNumber, ReadsTheDigitsWithoutWrapping) {
  // When the digits exceed kMax they stay at kMax instead of wrapping, as the 23-digit case shows.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const struct {
    const char* text;
    CodePage cp;
    std::int64_t value;
  } cases[] = {
      {"3221225472", kUtf8, 3221225472},
      {"2147483648", kGbk, 2147483648},
      {"1024.9", kUtf8, 1024},
      {"1.04858e+006", kGbk, 1},
      {"  -12abc", kUtf8, -12},
      {"9223372036854775807", kUtf8, kMax},
      {"99999999999999999999999", kUtf8, kMax},
      {"", kUtf8, 0},
      {"Gb", kGbk, 0},
      {"\xA3\xB3\xA3\xB0\xA3\xB7\xA3\xB2", kGbk, 3072},  // ３０７２
  };
  // Each case names its own code page, since some of them hold full-width text.
  for (const auto& c : cases) EXPECT_EQ(TextToWholeNumber(c.text, c.cp), c.value) << c.text;
}

// The full-width point ends the whole part, just as the ASCII point does, so "１．９" gives 1.
TEST(TextToInteger, ReadsFullWidthForms) {
  const struct {
    const char* text;
    CodePage cp;
    std::int32_t value;
  } cases[] = {
      {"\xA3\xB4\xA3\xB2", kGbk, 42},                  // ４２
      {"\xA1\xA1\xA3\xAD\xA3\xB5", kGbk, -5},          // 　－５
      {"\xA3\xB1\xA3\xAE\xA3\xB9", kGbk, 1},           // １．９
      {"\xEF\xBC\x94\xEF\xBC\x92", kUtf8, 42},
      {"\xE3\x80\x80\xEF\xBC\x8D\xEF\xBC\x95", kUtf8, -5},
      {"\xEF\xBC\x94\xEF\xBC\x92", kGbk, 0},
  };
  // The last case gives 0 because UTF-8 full-width bytes are not digits under GBK.
  for (const auto& c : cases) EXPECT_EQ(TextToInteger(c.text, c.cp), c.value) << c.text;
}

}  // namespace
}  // namespace sweep

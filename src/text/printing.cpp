#include "text/printing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "text/rounding.h"

namespace sweep {
namespace {

// The first digits are taken to 17 and then to the printed count, each time rounding half
// up, so a value can round up twice where a single rounding would not.
constexpr int kFirstRounding = 17;

// Room for the deciding digit after the 17 and the digits a later rounding looks at.
struct Digits {
  char digit[kFirstRounding + 1];
  int exponent;  // decimal exponent of digit[0]
};

// A double's exact decimal expansion has at most 767 significant digits.
constexpr int kExactPrecision = 767;
// Enough digits that only a tail of exactly "50000000" leaves the half-up decision open.
constexpr int kQuickPrecision = 25;

// Writes a positive finite value in to_chars's scientific form, correctly rounded to
// `precision` significant digits, and reads back the first digits and the exponent.
// `tail` receives the digits after the one that decides the first rounding.
template <std::size_t N>
Digits Scientific(double a, int precision, std::array<char, N>& buffer, std::string_view& tail) {
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), a,
                                     std::chars_format::scientific, precision - 1);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
  const std::size_t e = text.find('e');
  // Digits come as "d.ddd…"; positions after the first sit one byte further on.
  Digits digits{};
  digits.digit[0] = text[0];
  for (int i = 1; i <= kFirstRounding; ++i) digits.digit[i] = text[static_cast<std::size_t>(i) + 1];
  tail = text.substr(kFirstRounding + 2, e - (kFirstRounding + 2));
  int exponent = 0;
  for (std::size_t i = e + 2; i < text.size(); ++i) exponent = exponent * 10 + (text[i] - '0');
  digits.exponent = text[e + 1] == '-' ? -exponent : exponent;
  return digits;
}

// Keeps the first `keep` digits, raised by one when the next digit is 5 or more.
void RoundHalfUp(Digits& digits, int keep) {
  const bool up = digits.digit[keep] >= '5';
  for (int i = keep; i <= kFirstRounding; ++i) digits.digit[i] = '0';
  if (!up) return;
  for (int i = keep - 1; i >= 0; --i) {
    if (digits.digit[i] != '9') {
      ++digits.digit[i];
      return;
    }
    digits.digit[i] = '0';
  }
  digits.digit[0] = '1';  // 9.99… became 10.0…
  ++digits.exponent;
}

// The 17 significant digits of a positive finite value, rounded half up on its exact value.
Digits SeventeenDigits(double a) {
  std::array<char, 48> quick;
  std::string_view tail;
  Digits digits = Scientific(a, kQuickPrecision, quick, tail);
  // The quick digits are rounded to nearest at digit 25. A tail of 5 and zeros may stand for
  // an exact tail just below one half, so only then is the exact expansion needed.
  const bool openHalf = digits.digit[kFirstRounding] == '5' && tail.find_first_not_of('0') == tail.npos;
  if (openHalf) {
    std::array<char, kExactPrecision + 16> exact;
    digits = Scientific(a, kExactPrecision, exact, tail);
  }
  RoundHalfUp(digits, kFirstRounding);
  return digits;
}

void AppendExponent(Text& out, int exponent) {
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  char field[12];
  const auto written = std::to_chars(field, field + sizeof field, magnitude);
  for (auto width = written.ptr - field; width < 3; ++width) out += '0';
  out.append(field, written.ptr);
}

// The shortest digits that read back as a positive finite value, when there are no more
// than `precision` of them. They are then exactly what rounding the value's exact
// expansion to 17 digits and then to `precision` digits gives: the value lies within half
// a unit in the last place of them, about 10^-15 of their leading digit's unit, far from
// any point where a rounding to `precision` (at most 13) digits could turn. Not so for a
// subnormal value, whose last place is large beside it.
bool ShortDigits(double a, int precision, Digits& digits) {
  if (a < std::numeric_limits<double>::min()) return false;
  std::array<char, 32> text;
  const auto written = std::to_chars(text.data(), text.data() + text.size(), a, std::chars_format::scientific);
  const std::string_view shortest(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
  const std::size_t e = shortest.find('e');
  const int count = static_cast<int>(e == 1 ? 1 : e - 1);
  if (count > precision) return false;
  digits = Digits{};
  std::fill(std::begin(digits.digit), std::end(digits.digit), '0');
  digits.digit[0] = shortest[0];
  for (int i = 1; i < count; ++i) digits.digit[i] = shortest[static_cast<std::size_t>(i) + 1];
  int exponent = 0;
  for (std::size_t i = e + 2; i < shortest.size(); ++i) exponent = exponent * 10 + (shortest[i] - '0');
  digits.exponent = shortest[e + 1] == '-' ? -exponent : exponent;
  return true;
}

// General notation with `precision` significant digits ("%.13g", "%.6g").
Text FormatGeneral(double x, int precision) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  if (x == 0) return "0";

  // A whole number of no more digits than the precision is printed in the fixed form with
  // nothing rounded and no point: its own digits. The count of deleted files always is.
  double limit = 1;
  for (int i = 0; i < precision; ++i) limit *= 10;
  if (std::fabs(x) < limit && x == std::trunc(x)) {
    char whole[24];
    const auto written = std::to_chars(whole, whole + sizeof whole, static_cast<std::int64_t>(x));
    return Text(whole, written.ptr);
  }

  Digits digits;
  if (!ShortDigits(std::fabs(x), precision, digits)) {
    digits = SeventeenDigits(std::fabs(x));
    RoundHalfUp(digits, precision);
  }
  int count = precision;
  while (count > 1 && digits.digit[count - 1] == '0') --count;
  const char* d = digits.digit;
  const int exponent = digits.exponent;

  Text out;
  out.reserve(24);
  if (x < 0) out += '-';
  if (exponent < -4 || exponent >= precision) {
    out += d[0];
    if (count > 1) {
      out += '.';
      out.append(d + 1, d + count);
    }
    AppendExponent(out, exponent);
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(d, d + count);
  } else {
    const int whole = exponent + 1;
    if (count <= whole) {
      out.append(d, d + count);
      out.append(static_cast<std::size_t>(whole - count), '0');
    } else {
      out.append(d, d + whole);
      out += '.';
      out.append(d + whole, d + count);
    }
  }
  return out;
}

}  // namespace

// On purpose the "%.13g" form the figures have always had, exponent of three digits included.
Text RealToText(double x) { return FormatGeneral(x, 13); }

Text FloatToText(float f) { return FormatGeneral(RoundToSixDigits(f), 6); }

double RoundToSixDigits(float f) {
  const auto field = static_cast<int>((std::bit_cast<std::uint32_t>(f) >> 23) & 0xFFu);
  const int e = static_cast<std::int8_t>(static_cast<std::uint8_t>(field - 127));
  int k = static_cast<int>(Truncate(e * 0.30102999566398120));
  double p = PowerOfTen(k < 0 ? -k : k);
  const double a = std::fabs(static_cast<double>(f));
  const double m = k > 0 ? a / p : a * p;
  double v;
  if (m >= 10) {
    p = p * 10;
    k = k + 1;
    v = m * 10000;
  } else if (m < 1) {
    p = p * 10;
    k = k - 1;
    v = m * 1000000;
  } else {
    v = m * 100000;
  }
  double i = std::trunc(v);
  if (v - i >= 0.5) i = i + 1;
  const double s = f < 0 ? -p : p;
  return k > 0 ? i * (s * 0.00001) : i / (s * 100000);
}

}  // namespace sweep

// The freed size through any sequence of files: whatever is added, the figure shown (in
// its unit) stays within the roundings the tally makes of the true total, and the unit
// only moves up.
#include <cmath>
#include <cstring>

#include "cleaning/cleaning.h"
#include "fuzz_check.h"

using namespace sweep;

namespace {

double UnitKilobytes(const Text& unit) {
  return unit == "Kb" ? 1 : unit == "Mb" ? 1024 : unit == "Gb" ? 1048576 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FigureTexts figures{"0", "0", "Kb"};
  long double trueTotal = 0;  // kilobytes
  long double allowed = 0;    // kilobytes the roundings may have lost or added so far
  double lastUnit = 1;
  for (std::size_t at = 0; at + 5 <= size; at += 5) {
    std::uint64_t k = 0;
    std::memcpy(&k, data + at, 5);  // up to 2^40 kilobytes: a petabyte in one file
    AddFreedSize(figures, static_cast<std::int64_t>(k));
    trueTotal += k;

    const Text& unit = figures.unit;
    const double unitKb = UnitKilobytes(unit);
    FUZZ_CHECK(unitKb >= lastUnit, "the unit went down to %s", unit.c_str());
    const double shown = TextToReal(figures.size, CodePage::Utf8) * unitKb;
    // Each addition and each move up rounds to 5 places of the unit in hand, and every
    // figure is printed with 13 digits.
    allowed += (unitKb == 1 ? 0 : 2 * 0.5e-5 * unitKb) + 1e-12L * std::fabs(shown) + 1e-12L * k;
    lastUnit = unitKb;
    FUZZ_CHECK(std::fabs(shown - trueTotal) <= allowed,
               "after adding %llu the window shows %.17g Kb for %.17Lg (allowed %.6Lg)",
               static_cast<unsigned long long>(k), shown, trueTotal, allowed);
  }
  return 0;
}

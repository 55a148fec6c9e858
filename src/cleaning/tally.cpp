#include "cleaning/cleaning.h"

namespace sweep {

namespace {

constexpr Control kCount = Control::结果_已经删除;
constexpr Control kSize = Control::结果_清理大小;
constexpr Control kUnit = Control::结果_大小单位;

double Size(const FigureTexts& figures) { return TextToReal(figures.size); }

void SetSize(FigureTexts& figures, double size) { figures.size = RealToText(size); }

// Moves the unit from `from` to `to` when the total's whole part passes 1024. Sizes are
// 64-bit here: a total of 2^31 kilobytes and more must move up too, so the whole part is
// read without the 32-bit wrap.
void Promote(FigureTexts& figures, const char* from, const char* to) {
  if (figures.unit != from || TextToWholeNumber(figures.size) <= 1024) return;
  figures.unit = to;
  SetSize(figures, RoundPlaces(Size(figures) / 1024.0, 5));
}

}  // namespace

FigureTexts FigureTexts::Read(const MainWindow::Held& window) {
  return {window.ReadText(kCount), window.ReadText(kSize), window.ReadText(kUnit)};
}

void FigureTexts::Write(MainWindow::Held& window, const FigureTexts& shown) const {
  if (count != shown.count) window.WriteText(kCount, count);
  if (size != shown.size) window.WriteText(kSize, size);
  if (unit != shown.unit) window.WriteText(kUnit, unit);
}

// The figures live only as the labels' texts and are read back from them, on purpose: what
// is added to a total is always the value as last printed, as the window has always done.

void CountDeletion(FigureTexts& figures) {
  // On purpose, the count wraps at 32 bits as it always has: past 2147483647 it goes on
  // from -2147483648.
  const std::int32_t n = TextToInteger(figures.count);
  figures.count = RealToText(n + 1.0);
}

void AddFreedSize(FigureTexts& figures, std::int64_t kilobytes) {
  const double k = static_cast<double>(kilobytes);
  // The unit is read afresh at every step, so a promotion is seen by the next one.
  if (figures.unit == "Kb") SetSize(figures, Size(figures) + k);
  if (figures.unit == "Mb") SetSize(figures, Size(figures) + RoundPlaces(k / 1024.0, 5));
  if (figures.unit == "Gb") SetSize(figures, Size(figures) + RoundPlaces(k / 1048576.0, 5));
  Promote(figures, "Kb", "Mb");
  Promote(figures, "Mb", "Gb");
}

}  // namespace sweep

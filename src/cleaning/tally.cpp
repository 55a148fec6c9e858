#include "cleaning/cleaning.h"

namespace sweep {

namespace {

constexpr Control kCount = Control::结果_已经删除;
constexpr Control kSize = Control::结果_清理大小;
constexpr Control kUnit = Control::结果_大小单位;

// The steps below work on anything that reads and writes the three labels: the model
// under a hold, or FigureTexts apart from it.

template <class Labels>
void SetSize(Labels& window, double size) {
  window.WriteText(kSize, RealToText(size));
}

template <class Labels>
double Size(const Labels& window) {
  return TextToReal(window.ReadText(kSize));
}

// Moves the unit from `from` to `to` when the total's whole part passes 1024. Sizes are
// 64-bit here: a total of 2^31 kilobytes and more must move up too, so the whole part is
// read without the 32-bit wrap.
template <class Labels>
void Promote(Labels& window, const char* from, const char* to) {
  if (window.ReadText(kUnit) != from || TextToWholeNumber(window.ReadText(kSize)) <= 1024) return;
  window.WriteText(kUnit, to);
  SetSize(window, RoundPlaces(Size(window) / 1024.0, 5));
}

// The figures live only as the labels' texts and are read back from them, on purpose: what
// is added to a total is always the value as last printed, as the window has always done.
template <class Labels>
void Count(Labels& window) {
  // On purpose, the count wraps at 32 bits as it always has: past 2147483647 it goes on
  // from -2147483648.
  const std::int32_t n = TextToInteger(window.ReadText(kCount));
  window.WriteText(kCount, RealToText(n + 1.0));
}

template <class Labels>
void AddSize(Labels& window, std::int64_t kilobytes) {
  const double k = static_cast<double>(kilobytes);
  // The unit is read afresh at every step, so a promotion is seen by the next one.
  if (window.ReadText(kUnit) == "Kb") SetSize(window, Size(window) + k);
  if (window.ReadText(kUnit) == "Mb") SetSize(window, Size(window) + RoundPlaces(k / 1024.0, 5));
  if (window.ReadText(kUnit) == "Gb") SetSize(window, Size(window) + RoundPlaces(k / 1048576.0, 5));
  Promote(window, "Kb", "Mb");
  Promote(window, "Mb", "Gb");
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

const Text& FigureTexts::ReadText(Control control) const {
  return control == kCount ? count : control == kSize ? size : unit;
}

void FigureTexts::WriteText(Control control, const Text& text) {
  (control == kCount ? count : control == kSize ? size : unit) = text;
}

void CountDeletion(MainWindow& window) {
  auto held = window.Lock();
  CountDeletion(held);
}

void AddFreedSize(MainWindow& window, std::int64_t kilobytes) {
  auto held = window.Lock();
  AddFreedSize(held, kilobytes);
}

void CountDeletion(MainWindow::Held& window) { Count(window); }
void AddFreedSize(MainWindow::Held& window, std::int64_t kilobytes) { AddSize(window, kilobytes); }
void CountDeletion(FigureTexts& figures) { Count(figures); }
void AddFreedSize(FigureTexts& figures, std::int64_t kilobytes) { AddSize(figures, kilobytes); }

}  // namespace sweep

#include "window/main_window.h"

#include <algorithm>
#include <utility>

namespace sweep {

namespace {

bool HoldsText(ControlKind kind) { return kind == ControlKind::Edit || kind == ControlKind::Label; }

bool Checkable(ControlKind kind) {
  return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

bool IsList(Control c) { return Definition(c).kind == ControlKind::List; }
bool IsBar(Control c) { return Definition(c).kind == ControlKind::ProgressBar; }

}  // namespace

MainWindow::MainWindow() {
  for (const ControlDef& def : ControlTable()) {
    controls_[Index(def.id)].text = platform::TextFromUtf8(def.caption);
    checked_.set(static_cast<std::size_t>(Index(def.id)), def.checked);
  }
}

MainWindow::Hold::Hold(const MainWindow& window) : window_(window) {
  // Only this thread can have set itself as the holder, so no other can make the test
  // pass; a thread that finds another one there waits for the lock.
  const std::thread::id me = std::this_thread::get_id();
  if (window_.holder_.load(std::memory_order_relaxed) != me) {
    window_.mutex_.lock();
    window_.holder_.store(me, std::memory_order_relaxed);
  }
  ++window_.holds_;
}

MainWindow::Hold::~Hold() {
  if (--window_.holds_ > 0) return;
  const bool wake = std::exchange(window_.wakePending_, false);
  window_.holder_.store(std::thread::id(), std::memory_order_relaxed);
  window_.mutex_.unlock();
  if (wake) window_.Wake();
}

void MainWindow::Wake() const {
  std::lock_guard lock(listenerMutex_);
  if (listener_) listener_();
}

void MainWindow::Changed(Control control) {
  changedControls_.set(Index(control));
  if (!dirty_) {
    dirty_ = true;
    wakePending_ = true;
  }
}

void MainWindow::RowChanged(int row) {
  if (firstChangedRow_ < 0 || row < firstChangedRow_) firstChangedRow_ = row;
  lastChangedRow_ = std::max(lastChangedRow_, row);
  Changed(kList);
}

Text MainWindow::ReadText(Control control) const {
  Hold hold(*this);
  return controls_[Index(control)].text;
}

void MainWindow::WriteText(Control control, const Text& text) {
  if (!HoldsText(Definition(control).kind)) return;
  Hold hold(*this);
  controls_[Index(control)].text = text;
  Changed(control);
}

bool MainWindow::IsChecked(Control control) const {
  Hold hold(*this);
  return checked_.test(static_cast<std::size_t>(Index(control)));
}

std::bitset<kControlCount> MainWindow::CheckedControls() const {
  Hold hold(*this);
  return checked_;
}

void MainWindow::SetChecked(Control control, bool checked) {
  const ControlDef& def = Definition(control);
  if (!Checkable(def.kind)) return;
  Hold hold(*this);
  if (def.kind == ControlKind::RadioButton) {
    if (!checked) return;  // a radio button is cleared only by checking another
    for (Control other : RadioGroup(control)) {
      if (other != control && checked_.test(static_cast<std::size_t>(Index(other)))) {
        checked_.reset(static_cast<std::size_t>(Index(other)));
        Changed(other);
      }
    }
  }
  if (checked_.test(static_cast<std::size_t>(Index(control))) != checked) {
    checked_.set(static_cast<std::size_t>(Index(control)), checked);
    Changed(control);
  }
}

int MainWindow::AppendRow(Control list, const Text& text, RowSource source) {
  if (!IsList(list)) return -1;
  Hold hold(*this);
  const int row = rows_.Append(text, std::move(source));
  Changed(list);
  return row;
}

int MainWindow::AppendListedRow(Control list, const Text& name, RowSource source, float kilobytes) {
  if (!IsList(list)) return -1;
  Hold hold(*this);
  const int row = rows_.AppendListed(name, std::move(source), kilobytes);
  Changed(list);
  return row;
}

void MainWindow::SetCell(Control list, int row, int column, const Text& text) {
  if (!IsList(list) || column < 0 || column >= kColumnCount) return;
  Hold hold(*this);
  if (!HasRow(row)) return;
  rows_.Set(row, column, text);
  RowChanged(row);
}

Text MainWindow::GetCell(Control list, int row, int column) const {
  if (!IsList(list) || column < 0 || column >= kColumnCount) return {};
  Hold hold(*this);
  return HasRow(row) ? rows_.Get(row, column) : Text();
}

RowSource MainWindow::GetRowSource(Control list, int row) const {
  if (!IsList(list)) return {};
  Hold hold(*this);
  return HasRow(row) ? rows_.Source(row) : RowSource();
}

int MainWindow::RowCount(Control list) const {
  if (!IsList(list)) return 0;
  Hold hold(*this);
  return rows_.Count();
}

void MainWindow::SetProgressMax(Control bar, int n) {
  if (!IsBar(bar)) return;
  Hold hold(*this);
  progressMax_ = std::clamp(n, 0, kProgressLimit);
  Changed(bar);
}

void MainWindow::SetProgressPosition(Control bar, int n) {
  if (!IsBar(bar)) return;
  Hold hold(*this);
  progressPosition_ = std::clamp(n, 0, kProgressLimit);
  Changed(bar);
}

int MainWindow::ProgressMax(Control bar) const {
  Hold hold(*this);
  return IsBar(bar) ? progressMax_ : 0;
}

int MainWindow::ProgressPosition(Control bar) const {
  Hold hold(*this);
  return IsBar(bar) ? progressPosition_ : 0;
}

void MainWindow::SetChangeListener(std::function<void()> listener) {
  std::lock_guard lock(listenerMutex_);
  listener_ = std::move(listener);
}

void MainWindow::FillValues(WindowChanges& changes) const {
  for (int i = 0; i < kControlCount; ++i)
    changes.values[i] = {controls_[i].text, checked_.test(static_cast<std::size_t>(i))};
  changes.progressMax = progressMax_;
  changes.progressPosition = progressPosition_;
  changes.rowCount = rows_.Count();
}

WindowChanges MainWindow::TakeChanges() {
  Hold hold(*this);
  WindowChanges taken;
  FillValues(taken);
  taken.controls = std::exchange(changedControls_, {});
  taken.firstChangedRow = std::exchange(firstChangedRow_, -1);
  taken.lastChangedRow = std::exchange(lastChangedRow_, -1);
  dirty_ = false;
  wakePending_ = false;  // what a wake-up would announce has just been taken
  return taken;
}

WindowChanges MainWindow::Snapshot() const {
  Hold hold(*this);
  WindowChanges all;
  FillValues(all);
  all.controls.set();
  return all;
}

}  // namespace sweep

/*
 * Keeps every control's text and check state, the list's rows and the bar's range under one mutex,
 * and records what changed for the view. Reads lock for themselves, while each change goes through
 * a Held. The first change since the view last called TakeChanges sets a pending wake-up, which
 * the Held's destructor delivers after unlocking. Check states are also published into an atomic,
 * so IsChecked reads without the lock.
 */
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

// Every control gets its caption as text, whatever its kind. Publishing the bits at the end lets
// IsChecked see 选择框1 and 选择框8 checked before any change.
MainWindow::MainWindow() {
  for (const ControlDef& def : ControlTable()) {
    controls_[Index(def.id)].text = platform::TextFromUtf8(def.caption);
    checked_.set(static_cast<std::size_t>(Index(def.id)), def.checked);
  }
  checkedNow_.store(checked_.to_ullong(), std::memory_order_release);
}

MainWindow::Held::Held(MainWindow& window) : window_(window), lock_(window.mutex_) {}

MainWindow::Held::~Held() {
  // The flag is cleared while still locked, so the next hold starts clean. The listener runs only
  // after unlocking, so it can take the model's lock itself without deadlock.
  const bool wake = std::exchange(window_.wakePending_, false);
  lock_.unlock();
  if (wake) window_.Wake();
}

void MainWindow::Wake() {
  // The copied shared_ptr keeps the listener alive while it runs outside listenerMutex_, even if
  // SetChangeListener replaces it meanwhile.
  std::shared_ptr<const std::function<void()>> listener;
  {
    std::lock_guard lock(listenerMutex_);
    if (!listener_) return;
    listener = listener_;
    ++wakeUps_;
  }
  (*listener)();
  std::lock_guard lock(listenerMutex_);
  if (--wakeUps_ == 0) wakeUpReturned_.notify_all();
}

void MainWindow::Changed(Control control) {
  changedControls_.set(Index(control));
  // Only the step from clean to dirty asks for a wake-up, so a thousand changes before TakeChanges
  // wake the view once.
  if (!dirty_) {
    dirty_ = true;
    wakePending_ = true;
  }
}

void MainWindow::RowChanged(int row) {
  // Widens the changed range: rows 7, then 3, then 9 give 3 to 9.
  if (firstChangedRow_ < 0 || row < firstChangedRow_) firstChangedRow_ = row;
  lastChangedRow_ = std::max(lastChangedRow_, row);
  Changed(kList);
}

// The operations: each takes the lock for itself, a change through a Held.

Text MainWindow::ReadText(Control control) const {
  std::lock_guard lock(mutex_);
  return ReadTextLocked(control);
}

void MainWindow::WriteText(Control control, const Text& text) { Lock().WriteText(control, text); }

bool MainWindow::IsChecked(Control control) const {
  return CheckedControls().test(static_cast<std::size_t>(Index(control)));
}

std::bitset<kControlCount> MainWindow::CheckedControls() const {
  return std::bitset<kControlCount>(checkedNow_.load(std::memory_order_acquire));
}

void MainWindow::SetChecked(Control control, bool checked) { Lock().SetChecked(control, checked); }

void MainWindow::AppendListedRows(Control list, std::span<const ListedRow> rows) {
  // A wrong control or no rows returns before locking, so nothing wakes. New rows leave the
  // changed row range alone, and the view learns of them through rowCount.
  if (!IsList(list) || rows.empty()) return;
  Held held = Lock();
  for (const ListedRow& row : rows) rows_.AppendListed(row.name, row.source, row.kilobytes);
  Changed(list);
}

Text MainWindow::GetCell(Control list, int row, int column) const {
  std::lock_guard lock(mutex_);
  return GetCellLocked(list, row, column);
}

RowSource MainWindow::GetRowSource(Control list, int row) const {
  std::lock_guard lock(mutex_);
  return GetRowSourceLocked(list, row);
}

int MainWindow::RowCount(Control list) const {
  std::lock_guard lock(mutex_);
  return RowCountLocked(list);
}

void MainWindow::SetProgressMax(Control bar, int n) { Lock().SetProgressMax(bar, n); }

// Their bodies, under the lock.

const Text& MainWindow::ReadTextLocked(Control control) const { return controls_[Index(control)].text; }

void MainWindow::WriteTextLocked(Control control, const Text& text) {
  // Only edit boxes and labels take text. The control is marked changed even when the text is the
  // same.
  if (!HoldsText(Definition(control).kind)) return;
  controls_[Index(control)].text = text;
  Changed(control);
}

void MainWindow::SetCheckedLocked(Control control, bool checked) {
  const ControlDef& def = Definition(control);
  if (!Checkable(def.kind)) return;
  // Checking 操作方式_可视 while 操作方式_直接 is checked clears 直接 and marks it changed, then sets 可视. The
  // bits are published once, after both steps, so a lock-free reader never sees both checked.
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
  checkedNow_.store(checked_.to_ullong(), std::memory_order_release);
}

void MainWindow::SetCellLocked(Control list, int row, int column, const Text& text) {
  if (!IsList(list) || column < 0 || column >= kColumnCount || !HasRow(row)) return;
  rows_.Set(row, column, text);
  RowChanged(row);
}

Text MainWindow::GetCellLocked(Control list, int row, int column) const {
  if (!IsList(list) || column < 0 || column >= kColumnCount || !HasRow(row)) return {};
  return rows_.Get(row, column);
}

RowSource MainWindow::GetRowSourceLocked(Control list, int row) const {
  if (!IsList(list) || !HasRow(row)) return {};
  return rows_.Source(row);
}

void MainWindow::CopyRowSourceLocked(Control list, int row, RowSource& into) const {
  // A missing row empties into, so a reused source never keeps the previous row's.
  if (!IsList(list) || !HasRow(row)) {
    into = {};
    return;
  }
  rows_.CopySource(row, into);
}

int MainWindow::RowCountLocked(Control list) const { return IsList(list) ? rows_.Count() : 0; }

void MainWindow::SetProgressMaxLocked(Control bar, int n) {
  if (!IsBar(bar)) return;
  // A value of 50000 is stored as 32767 and -5 as 0. The position is left as it is, even above the
  // new maximum.
  progressMax_ = std::clamp(n, 0, kProgressLimit);
  Changed(bar);
}

void MainWindow::SetProgressPositionLocked(Control bar, int n) {
  if (!IsBar(bar)) return;
  progressPosition_ = std::clamp(n, 0, kProgressLimit);
  Changed(bar);
}

void MainWindow::SetChangeListener(std::function<void()> listener) {
  {
    std::unique_lock lock(listenerMutex_);
    // An empty function becomes no listener, so Wake returns at once. The wait releases
    // listenerMutex_ while blocked, letting wake-ups in progress finish and count down.
    listener_ = listener ? std::make_shared<const std::function<void()>>(std::move(listener)) : nullptr;
    wakeUpReturned_.wait(lock, [this] { return wakeUps_ == 0; });
  }
  // The new listener has been woken for nothing yet: a change made before it came (whose
  // wake-up went to no one, or to the listener before it) must not keep the next change
  // from waking it. What changed before, its first snapshot shows.
  std::lock_guard lock(mutex_);
  dirty_ = false;
}

void MainWindow::FillValues(WindowChanges& changes) const {
  // Called under mutex_, so the values, progress and row count all come from one moment. The rows
  // themselves stay here, read through GetCell.
  for (int i = 0; i < kControlCount; ++i)
    changes.values[i] = {controls_[i].text, checked_.test(static_cast<std::size_t>(i))};
  changes.progressMax = progressMax_;
  changes.progressPosition = progressPosition_;
  changes.rowCount = rows_.Count();
}

WindowChanges MainWindow::TakeChanges() {
  std::lock_guard lock(mutex_);
  WindowChanges taken;
  FillValues(taken);
  // Resets the changed set and the row range to none (-1, -1). Clearing dirty_ lets the next
  // change set a wake-up pending again.
  taken.controls = std::exchange(changedControls_, {});
  taken.firstChangedRow = std::exchange(firstChangedRow_, -1);
  taken.lastChangedRow = std::exchange(lastChangedRow_, -1);
  dirty_ = false;
  return taken;
}

WindowChanges MainWindow::Snapshot() const {
  std::lock_guard lock(mutex_);
  WindowChanges all;
  FillValues(all);
  all.controls.set();
  return all;
}

}  // namespace sweep

// MainWindow: the state of every control of the window, and the operations through which
// the rest of the program reads and changes it.
//
// The model is the window's only state; a view (window/view.h) shows it and writes the
// user's clicks back into it. Every operation may be called from any thread and never
// waits for the view. A read-modify-write sequence (the count, the tally, a row of the
// list deletion) takes a Held with Lock() and calls the operations through it.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <bitset>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "platform/platform.h"
#include "text/text.h"
#include "window/control_table.h"
#include "window/row_store.h"
#include "window/view.h"

namespace sweep {

class MainWindow {
 public:
  // Every control in its initial state, captions in the program's code page.
  MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  Text ReadText(Control control) const;
  void WriteText(Control control, const Text& text);

  // The check states are also kept where they can be read without the lock: a run reads
  // the choices for every file, and the window's thread sets them meanwhile.
  bool IsChecked(Control control) const;
  // The check state of every control at one moment, read at once.
  std::bitset<kControlCount> CheckedControls() const;
  // The user's click: checking a radio button clears the others of its group box.
  void SetChecked(Control control, bool checked);

  // A row as a scan lists a file: the name, column 1 its last three bytes and column 2 the
  // size printed in the size column's form (FloatToText).
  struct ListedRow {
    Text name;
    RowSource source;
    float kilobytes = 0;
  };
  // The rows, in order, in one hold.
  void AppendListedRows(Control list, std::span<const ListedRow> rows);
  // The empty text for a row or column that does not exist.
  Text GetCell(Control list, int row, int column) const;
  RowSource GetRowSource(Control list, int row) const;
  int RowCount(Control list) const;

  // n is clamped to 0..32767; the range becomes 0..n and the position is kept as stored.
  void SetProgressMax(Control bar, int n);

  // The model held for a read-modify-write sequence, from Lock() until it goes out of
  // scope: no other thread reads or changes the model meanwhile. The sequence calls the
  // operations through it, not through the window (whose operations each take the lock
  // themselves, and would wait for this hold). When it goes and the model changed while
  // it was held, the view is woken once, after the lock has been released.
  class Held {
   public:
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    // Valid while held, until the control is written.
    const Text& ReadText(Control control) const { return window_.ReadTextLocked(control); }
    void WriteText(Control control, const Text& text) { window_.WriteTextLocked(control, text); }
    void SetChecked(Control control, bool checked) { window_.SetCheckedLocked(control, checked); }
    // A row or column that does not exist is ignored.
    void SetCell(Control list, int row, int column, const Text& text) {
      window_.SetCellLocked(list, row, column, text);
    }
    Text GetCell(Control list, int row, int column) const { return window_.GetCellLocked(list, row, column); }
    // GetRowSource into `into`, reusing what it holds; an empty source for no such row.
    void CopyRowSource(Control list, int row, RowSource& into) const { window_.CopyRowSourceLocked(list, row, into); }
    void SetProgressMax(Control bar, int n) { window_.SetProgressMaxLocked(bar, n); }
    // n is clamped to 0..32767 and stored; the bar shows it clamped into its range.
    void SetProgressPosition(Control bar, int n) { window_.SetProgressPositionLocked(bar, n); }

   private:
    friend class MainWindow;
    explicit Held(MainWindow& window);
    MainWindow& window_;
    std::unique_lock<std::mutex> lock_;
  };

  // Holds every other caller off until the returned hold goes.
  Held Lock() { return Held(*this); }

  // The view's wake-up: called on the changing thread, after the model's lock has been
  // released, when the model goes from unchanged to changed since the listener was set or
  // last took the changes. It must only schedule a refresh, never block. Setting another
  // listener (or none) waits for the calls in progress on other threads to return, so it
  // must not be called from the listener, nor with the model held.
  void SetChangeListener(std::function<void()> listener);

  // What changed since the last call, and every value as it stands now, taken at one
  // moment; the next change wakes the view again.
  WindowChanges TakeChanges();
  // Every value as it stands now, every control marked changed; takes nothing.
  WindowChanges Snapshot() const;

 private:
  struct ControlState {
    Text text;
  };

  // The operations' bodies, for a caller that holds mutex_.
  const Text& ReadTextLocked(Control control) const;
  void WriteTextLocked(Control control, const Text& text);
  void SetCheckedLocked(Control control, bool checked);
  void SetCellLocked(Control list, int row, int column, const Text& text);
  Text GetCellLocked(Control list, int row, int column) const;
  RowSource GetRowSourceLocked(Control list, int row) const;
  void CopyRowSourceLocked(Control list, int row, RowSource& into) const;
  int RowCountLocked(Control list) const;
  void SetProgressMaxLocked(Control bar, int n);
  void SetProgressPositionLocked(Control bar, int n);

  void Changed(Control control);
  void RowChanged(int row);
  bool HasRow(int row) const { return row >= 0 && row < rows_.Count(); }
  void FillValues(WindowChanges& changes) const;
  void Wake();

  // The model's lock. Every operation takes it for itself; a Held keeps it across a
  // sequence of them.
  mutable std::mutex mutex_;
  bool wakePending_ = false;  // changed under the current hold, the view not yet woken
  std::array<ControlState, kControlCount> controls_;
  std::bitset<kControlCount> checked_;
  // checked_ as it stands when the lock is released, for reading without it; written only
  // under the lock, at the end of each change, so that a reader sees a radio group whole.
  static_assert(kControlCount <= 64);
  std::atomic<unsigned long long> checkedNow_{0};
  RowStore rows_;
  int progressMax_ = 100;
  int progressPosition_ = 0;
  std::bitset<kControlCount> changedControls_;
  int firstChangedRow_ = -1;
  int lastChangedRow_ = -1;
  bool dirty_ = false;  // changed since the view last took the changes

  // The listener, apart from mutex_ so that a wake-up never runs under the model's lock.
  // A wake-up calls its own copy with listenerMutex_ released (a listener may change the
  // model and so wake itself again); wakeUps_ counts those in progress, so that setting
  // another listener can wait for them to return.
  std::mutex listenerMutex_;
  std::condition_variable wakeUpReturned_;
  int wakeUps_ = 0;
  std::shared_ptr<const std::function<void()>> listener_;
};

}  // namespace sweep

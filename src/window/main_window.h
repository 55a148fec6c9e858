// MainWindow: the state of every control of the window, and the operations through which
// the rest of the program reads and changes it.
//
// The model is the window's only state; a view (window/view.h) shows it and writes the
// user's clicks back into it. Every operation may be called from any thread and never
// waits for the view. Read-modify-write sequences (the count and the tally) hold Lock()
// across them.
#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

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

  bool IsChecked(Control control) const;
  // The check state of every control at one moment, read at once.
  std::bitset<kControlCount> CheckedControls() const;
  // The user's click: checking a radio button clears the others of its group box.
  void SetChecked(Control control, bool checked);

  // Adds a row with text in column 0 and the other columns empty; returns its index.
  int AppendRow(Control list, const Text& text, RowSource source = {});
  // AppendRow, then column 1 set to the name's last three bytes and column 2 to the
  // size printed in the size column's form (FloatToText), in one step.
  int AppendListedRow(Control list, const Text& name, RowSource source, float kilobytes);
  // A row or column that does not exist is ignored.
  void SetCell(Control list, int row, int column, const Text& text);
  // The empty text for a row or column that does not exist.
  Text GetCell(Control list, int row, int column) const;
  RowSource GetRowSource(Control list, int row) const;
  int RowCount(Control list) const;

  // n is clamped to 0..32767; the range becomes 0..n and the position is kept as stored.
  void SetProgressMax(Control bar, int n);
  // n is clamped to 0..32767 and stored; the bar shows it clamped into its range.
  void SetProgressPosition(Control bar, int n);
  int ProgressMax(Control bar) const;
  int ProgressPosition(Control bar) const;

  // Holds the model for one thread. While one is alive on a thread, other threads wait
  // for the model and the same thread may go on using it (holds nest). When the last one
  // of a thread goes and the model changed meanwhile, the view is woken, after the lock
  // has been released.
  class Hold {
   public:
    explicit Hold(const MainWindow& window);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    const MainWindow& window_;
  };

  // For a read-modify-write sequence: holds every other caller off until it goes.
  Hold Lock() const { return Hold(*this); }

  // The view's wake-up: called on the changing thread, after the model's lock has been
  // released, when the model goes from unchanged to changed. It must only schedule a
  // refresh, never block. Setting another listener (or none) waits for a call in progress
  // on another thread to return.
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

  void Changed(Control control);
  void RowChanged(int row);
  bool HasRow(int row) const { return row >= 0 && row < rows_.Count(); }
  void FillValues(WindowChanges& changes) const;
  void Wake() const;

  // The model's lock. A thread that has it takes it again for free: a hold nested in
  // another only counts up.
  mutable std::mutex mutex_;
  mutable std::atomic<std::thread::id> holder_{};
  mutable int holds_ = 0;            // nested holds of the thread that has the model
  mutable bool wakePending_ = false;
  std::array<ControlState, kControlCount> controls_;
  std::bitset<kControlCount> checked_;
  RowStore rows_;
  int progressMax_ = 100;
  int progressPosition_ = 0;
  std::bitset<kControlCount> changedControls_;
  int firstChangedRow_ = -1;
  int lastChangedRow_ = -1;
  bool dirty_ = false;  // changed since the view last took the changes

  // Separate from mutex_, so that a wake-up never runs under the model's lock.
  mutable std::recursive_mutex listenerMutex_;
  std::function<void()> listener_;
};

}  // namespace sweep

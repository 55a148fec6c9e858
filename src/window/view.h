// The contract between the window's state (MainWindow) and a platform's window, the view.
// The Qt window (ui/qt) and the Win32 window (ui/win32) each keep it; the
// program's wiring (app/Program) is written against it and knows no toolkit.
//
// Threads. The view and everything it calls back run on one thread, the window's thread,
// which also runs the message or event loop. The model may be changed from any thread:
// the run's worker lists rows, and a thread of the run's own writes the figures, the rows'
// statuses and the bar a few milliseconds after each deletion, while the window's thread
// paints. Neither waits for the window's thread, and the window's thread holds the model's
// lock only for as long as one model operation takes.
//
// Ownership. The program owns the model and outlives the view; the view holds references
// to both and owns nothing of theirs.
//
// What a view must do:
//
// 1. Build. One real control for every row of ControlTable(), in its group box, at its
//    place, with its caption and initial state; the list's columns from ColumnTable(); the
//    Tab order of TabOrder(), wrapping; the folder box focused first. Then show
//    MainWindow::Snapshot() once, so the window starts as the model stands.
//
// 2. Wake up. Register a listener with MainWindow::SetChangeListener before taking the
//    first snapshot. The model calls it on the thread that changed it, after the model's
//    lock is released, once for a batch of changes: not again until the view has taken
//    them. The listener only schedules a refresh on the window's thread (posts a message,
//    queues a call) and returns; it never reads the model and never waits.
//
// 3. Refresh. On the window's thread, call MainWindow::TakeChanges() and show what it
//    hands over: the values of the changed controls, the bar, the row count and the range
//    of rows whose cells changed. It is taken at one moment under the model's lock, so the
//    bar, the count and the freed size shown always belong together; the view paints from
//    it without holding the lock. The list is virtual: it asks GetCell for the cells of the
//    rows it draws, when it draws them.
//
// 4. Report. A click on a check box or radio button is written back with
//    MainWindow::SetChecked (which keeps each radio group exclusive); the view then shows
//    the group as the model has it. Clicks on the two buttons go to WindowEvents. The view
//    lists, deletes and counts nothing itself.
//
// 5. Close. However the window is made to go (close box, system menu, Alt+F4, Esc, the
//    end of the session), the view calls WindowEvents::OnMainWindowClosing() first; it
//    returns once the run has ended, and only then does the window go. Before the view is
//    destroyed it clears its listener (SetChangeListener(nullptr)), which waits for a
//    wake-up in progress on another thread to return.
#pragma once

#include <array>
#include <bitset>

#include "text/text.h"
#include "window/control_table.h"

namespace sweep {

// How often at most a view shows the model's changes: often enough to watch a run,
// seldom enough that a run of a million files is not slowed by painting.
inline constexpr int kRefreshMilliseconds = 30;

// A control's value: its text (edit box, label) or its check state (check box, radio).
struct ControlValue {
  Text text;
  bool checked = false;
};

// What the model holds at one moment, and what changed since the view last took it.
struct WindowChanges {
  std::bitset<kControlCount> controls;             // controls whose value or range changed
  std::array<ControlValue, kControlCount> values;  // every control's value at that moment
  int progressMax = 0;                             // the bar's range is 0..progressMax
  int progressPosition = 0;                        // as stored: a view clamps it to the range
  int rowCount = 0;                                // rows the list holds
  int firstChangedRow = -1;                        // cells changed in rows first..last
  int lastChangedRow = -1;                         // (-1: none)
};

// What a view reports to the program. Every call comes on the window's thread.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // A click on "选择目录": may show the folder dialog and return when it closes.
  virtual void OnChooseFolderClicked() = 0;
  // A click on "开始清理": starts a run and returns at once.
  virtual void OnStartClicked() = 0;
  // The close query. It never refuses; it returns once the window may go.
  virtual void OnMainWindowClosing() = 0;
};

}  // namespace sweep

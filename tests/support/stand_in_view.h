// A view without a toolkit, for the program's tests: it keeps the view contract of
// window/view.h the way the real windows do (builds from the control table, is woken
// after a change and takes the changes on its own thread, writes clicks back, reports the
// two buttons and the close query) and "shows" the values it took, so a test can read them
// as a person would read the window. It has no keyboard and draws no captions.
#pragma once

#include <atomic>
#include <functional>

#include "window/main_window.h"
#include "window/view.h"

namespace sweep::testing {

class StandInView {
 public:
  // Builds the view and shows the model as it stands.
  StandInView(MainWindow& window, WindowEvents& events);
  ~StandInView();
  StandInView(const StandInView&) = delete;
  StandInView& operator=(const StandInView&) = delete;

  // The window's thread: shows what changed since the last wake-up (what a real view's
  // posted message or queued call does). True when there was something to show.
  bool RunPending();

  // The window's thread: a click on the control, as a person makes it.
  void Click(Control control);
  // The window's thread: the close box, as a person clicks it.
  void Close();
  bool Open() const { return open_; }

  // What the view shows now: the values it took.
  const WindowChanges& Shown() const { return shown_; }
  int ShownRows() const { return shown_.rowCount; }

  // For tests: called on the changing thread at every wake-up, after the flag is set, so
  // that a test can hold a worker at an exact moment of a run.
  std::function<void()> onWake;
  std::atomic<int> wakeUps{0};

 private:
  MainWindow& window_;
  WindowEvents& events_;
  WindowChanges shown_;
  std::atomic<bool> woken_{false};
  bool open_ = true;
};

}  // namespace sweep::testing

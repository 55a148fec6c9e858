// One set of scenarios for every view: the Qt window, the Win32 window and the stand-in
// view the program tests use. Each view's test program implements this small driver over
// its real controls (a click, a key, a control's text and check state, a cell, the row
// count, the bar, closing) and MakeViewDriver; view_suite.cpp holds the scenarios.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/control_table.h"
#include "window/main_window.h"
#include "window/view.h"

namespace sweep::testing {

enum class Key { Tab, ShiftTab, Escape, Enter, Space };

// What a driver can make its view do for real: keys through the toolkit's own key
// handling, and the captions and column titles as its controls show them. A scenario that
// needs what a driver cannot do is skipped on that view, visibly, rather than answered
// from the tables it checks.
enum class Ability { Keys, Captions };

// The ways a window can be made to go, besides Esc.
enum class CloseWay { Escape, CloseBox, CloseMessage, SessionEnd };

struct BarState {
  int maximum = 0;
  int position = 0;
};

class ViewDriver {
 public:
  virtual ~ViewDriver() = default;

  virtual bool Can(Ability ability) = 0;

  // Shows the window as the program's start-up does, and waits until it is active.
  virtual void Show() = 0;

  // A click as the mouse makes it, and what follows of it in the event loop.
  virtual void Click(Control control) = 0;
  // Ability::Keys. A key pressed and released on the control that has the focus, and
  // what follows.
  virtual void Press(Key key) = 0;
  // Ability::Keys. The control that has the keyboard focus, when it is one of the window's.
  virtual std::optional<Control> Focus() = 0;

  // What the control shows, in UTF-8: an edit box's or a label's text, and with
  // Ability::Captions a button's, check box's or group box's caption.
  virtual std::string Text(Control control) = 0;
  virtual bool Checked(Control control) = 0;
  virtual int Rows() = 0;
  virtual std::string Cell(int row, int column) = 0;
  // Ability::Captions.
  virtual std::string ColumnTitle(int column) = 0;
  virtual BarState Bar() = 0;

  // The ways this toolkit lets a window be closed from a test.
  virtual std::vector<CloseWay> CloseWays() = 0;
  virtual void Close(CloseWay way) = 0;
  // Whether the window is still there (not closed).
  virtual bool Open() = 0;

  // Runs the event loop until the condition holds (true) or the time is up (false).
  virtual bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 20000) = 0;
};

// The view of the test program being built, over that model, reporting to `events`.
std::unique_ptr<ViewDriver> MakeViewDriver(MainWindow& window, WindowEvents& events);

}  // namespace sweep::testing

// The Qt window: builds every control from the control table, shows the MainWindow model
// and reports the user's clicks, as window/view.h asks of every view.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

// moc cannot read the control names; it needs nothing from the core.
#ifndef Q_MOC_RUN
#include "window/main_window.h"
#include "window/view.h"
#endif

namespace sweep {

class RowModel;

class MainView : public QWidget {
  Q_OBJECT

 public:
  // Every function here belongs to the window's thread, the one that runs Qt's event
  // loop; only the model's wake-up comes from other threads, as a queued call.

  // Builds every control and shows the model as it stands; the model and the events
  // outlive the view. The destructor clears the model's listener first.
  MainView(MainWindow& window, WindowEvents& events, QWidget* parent = nullptr);
  ~MainView() override;

  // The widget of a control (for tests and the start-up).
  QWidget* Widget(Control control) const { return widgets_[Index(control)]; }

  // Shows the window centred on the primary screen, the folder box focused.
  void ShowCentred();

  // Shows every change the model holds now (the view also does this by itself, shortly
  // after each change).
  void Refresh();

  // The end of the desktop session quits the application without closing the window: the
  // close query then runs as for any other way of closing. Only while the view lives: a
  // view that has gone, and the program behind it, is never called.
  void CloseWhenTheSessionEnds();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* Build(const ControlDef& def, QWidget* parent);
  void Show(const WindowChanges& changes);
  void ShowControl(Control control, const WindowChanges& changes);
  void ShowRadioGroup(Control radio);
  void OnModelChanged();

  MainWindow& window_;
  WindowEvents& events_;
  std::array<QWidget*, kControlCount> widgets_{};
  RowModel* rows_ = nullptr;
  QTimer refreshTimer_;
};

}  // namespace sweep

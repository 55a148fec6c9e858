// The Win32 window: real Win32 controls built from the control table, showing the
// MainWindow model and reporting the user's clicks, as window/view.h asks of every view.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "window/main_window.h"
#include "window/view.h"

namespace sweep::win32 {

class MainView {
 public:
  // Every function here belongs to the window's thread, the one that creates the window
  // and runs its message loop; only the model's wake-up comes from other threads, as a
  // posted message.

  // The model and the events outlive the view. The destructor clears the model's
  // listener and destroys the window if it is still there.
  MainView(MainWindow& window, WindowEvents& events);
  ~MainView();
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  // Creates the window with every control, centred on the primary screen, and shows it
  // with the folder box focused. False when the system refused a window or a control.
  bool Create(int showCommand = SW_SHOWNORMAL);

  // The window, a control and the DPI the window is laid out for; null once it is gone.
  HWND Handle() const { return window_handle_; }
  HWND Widget(Control control) const { return controls_[Index(control)]; }
  int Dpi() const { return dpi_; }

  // One message of the message loop: Tab, Shift+Tab, Esc, Enter and Space are handled
  // as a dialog handles them; everything else is dispatched.
  void Dispatch(MSG& message);

  // Shows every change the model holds now (the window also does this by itself, shortly
  // after each change).
  void Refresh();

 private:
  // The model's wake-up, posted from any thread; the timer that gathers the changes of a
  // few milliseconds into one repaint.
  static constexpr UINT kWakeMessage = WM_APP + 1;
  static constexpr UINT_PTR kRefreshTimer = 1;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK GroupBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  bool BuildControls();
  void Layout();
  void ApplyFont();
  int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }
  void Show(const WindowChanges& changes);
  void ShowControl(Control control, const WindowChanges& changes);
  void ShowChecked(Control control, bool checked);
  void OnCommand(int id, int notification);
  LRESULT OnNotify(const NMHDR& header);
  LRESULT OnColorStatic(HDC dc, HWND control);
  void OnDpiChanged(int dpi, const RECT& suggested);
  void Close();

  MainWindow& window_;
  WindowEvents& events_;
  HWND window_handle_ = nullptr;
  std::array<HWND, kControlCount> controls_{};
  HFONT font_ = nullptr;
  int dpi_ = 96;
  int shownRows_ = 0;
  bool refreshPending_ = false;
  bool closing_ = false;
  HWND lastFocus_ = nullptr;
  std::wstring cellBuffer_;  // the text handed to the list for one cell
};

}  // namespace sweep::win32

// What the window answers: the dialog keys, the clicks, the list's cells, the colours of
// its labels, a change of DPI, and closing.
#include "ui/win32/main_view_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/text_win32.h"
#include "ui/win32/control_style_win32.h"
#include "ui/win32/system_library_win32.h"

namespace sweep::win32 {

void MainView::Dispatch(MSG& message) {
  // Enter does nothing: there is no default button, and the dialog keys would otherwise
  // click the push button that the Tab key has moved to.
  const bool enter = (message.message == WM_KEYDOWN || message.message == WM_CHAR) && message.wParam == VK_RETURN;
  if (enter && window_handle_ && IsChild(window_handle_, message.hwnd)) return;
  if (window_handle_ && IsDialogMessageW(window_handle_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void MainView::OnCommand(int id, int notification) {
  if (id == IDCANCEL) {  // Esc, from the dialog keys
    Close();
    return;
  }
  if (!IsControlId(id) || notification != BN_CLICKED) return;
  const Control control = ControlOf(id);
  const ControlDef& def = Definition(control);
  switch (def.kind) {
    case ControlKind::PushButton:
      if (control == Control::结果_开始清理) events_.OnStartClicked();
      else events_.OnChooseFolderClicked();
      break;
    case ControlKind::CheckBox:
      window_.SetChecked(control, !window_.IsChecked(control));
      ShowChecked(control, window_.IsChecked(control));
      break;
    case ControlKind::RadioButton:
      window_.SetChecked(control, true);
      for (Control other : RadioGroup(control)) ShowChecked(other, window_.IsChecked(other));
      break;
    default:
      break;
  }
}

LRESULT MainView::OnNotify(const NMHDR& header) {
  if (header.hwndFrom != Widget(kList) || header.code != LVN_GETDISPINFOW) return 0;
  auto& item = reinterpret_cast<const NMLVDISPINFOW&>(header).item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return 0;
  cellBuffer_ = WideFromText(window_.GetCell(kList, item.iItem, item.iSubItem));
  const std::size_t length = std::min(cellBuffer_.size(), static_cast<std::size_t>(item.cchTextMax - 1));
  std::copy_n(cellBuffer_.data(), length, item.pszText);
  item.pszText[length] = L'\0';
  return 0;
}

LRESULT MainView::OnColorStatic(HDC dc, HWND control) {
  if (control == Widget(Control::输入_清理目录)) {
    // A read-only edit box would take the button face; this one stays black on white.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  }
  const int id = GetDlgCtrlID(control);
  const bool figure = IsControlId(id) && Definition(ControlOf(id)).figure;
  SetTextColor(dc, figure ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void MainView::OnDpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  SetWindowPos(window_handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyFont();
  Layout();
}

void MainView::Close() {
  if (closing_) return;
  closing_ = true;
  // Returns once a run has ended: the window goes only then.
  events_.OnMainWindowClosing();
  DestroyWindow(window_handle_);
}

LRESULT CALLBACK MainView::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* view = static_cast<MainView*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    view->window_handle_ = hwnd;
  }
  auto* view = reinterpret_cast<MainView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return view ? view->Handle(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

// A group box is the parent of its controls, so their notices come to it; the window
// answers them.
LRESULT CALLBACK MainView::GroupBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return SendMessageW(reinterpret_cast<MainView*>(data)->window_handle_, message, wParam, lParam);
    case WM_NCDESTROY:
      LoadCommonControls().RemoveWindowSubclass(hwnd, &MainView::GroupBoxProc, 0);
      break;
  }
  return LoadCommonControls().DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT MainView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = window_handle_;
  switch (message) {
    case kWakeMessage:
      if (!refreshPending_) refreshPending_ = SetTimer(hwnd, kRefreshTimer, kRefreshMilliseconds, nullptr) != 0;
      if (!refreshPending_) Refresh();
      return 0;
    case WM_TIMER:
      if (wParam == kRefreshTimer) Refresh();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return OnColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE:
      // Like a dialog, the window gives the focus back to the control that had it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus && IsChild(hwnd, focus)) lastFocus_ = focus;
      } else if (lastFocus_) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // the end of the session is always allowed
    case WM_ENDSESSION:
      if (wParam) Close();
      return 0;
    case WM_DESTROY:
      window_.SetChangeListener(nullptr);
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window_handle_ = nullptr;
      controls_.fill(nullptr);
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace sweep::win32

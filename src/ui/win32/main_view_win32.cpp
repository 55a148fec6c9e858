#include "ui/win32/main_view_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "platform/win32/text_win32.h"
#include "ui/win32/accessible_name_win32.h"
#include "ui/win32/system_library_win32.h"

namespace sweep::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"FolderSweepMainWindow";
constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT_PTR kRefreshTimer = 1;
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL, which the dialog keys send
constexpr int kIconResource = 1;

int ControlId(Control c) { return kFirstControlId + Index(c); }

bool IsControlId(int id) { return id >= kFirstControlId && id < kFirstControlId + kControlCount; }

Control ControlOf(int id) { return static_cast<Control>(id - kFirstControlId); }

// The DPI of the system, and of a window; both functions came with Windows 10, so older
// systems are asked the way they know.
int SystemDpi() {
  using Fn = UINT(WINAPI*)();
  static const auto getDpiForSystem = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
  if (getDpiForSystem) return static_cast<int>(getDpiForSystem());
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

int WindowDpi(HWND hwnd) {
  using Fn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  const int dpi = getDpiForWindow ? static_cast<int>(getDpiForWindow(hwnd)) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

// UxTheme is not one of the DLLs Windows always takes from its own folder, so it is not
// imported but loaded from there when the bar is made.
void SetClassicTheme(HWND hwnd) {
  using Fn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  static const auto setWindowTheme = [] {
    HMODULE uxtheme = SystemLibrary(L"uxtheme.dll");
    return uxtheme ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "SetWindowTheme")))
                   : nullptr;
  }();
  if (setWindowTheme) setWindowTheme(hwnd, L" ", L" ");
}

struct ClassStyle {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ClassStyle StyleOf(const ControlDef& def) {
  switch (def.kind) {
    case ControlKind::GroupBox:
      // The group box is the parent of its controls: Tab goes into it, and its two radio
      // buttons form a group of their own.
      return {L"BUTTON", BS_GROUPBOX, WS_EX_CONTROLPARENT};
    case ControlKind::Label:
      return {L"STATIC",
              static_cast<DWORD>((def.figure ? SS_RIGHT : SS_LEFT) | SS_CENTERIMAGE | SS_NOPREFIX), 0};
    case ControlKind::Edit:
      return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::PushButton:
      return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::RadioButton:
      // Not an auto radio button: the model keeps each group exclusive.
      return {L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, 0};
    case ControlKind::CheckBox:
      return {L"BUTTON", BS_CHECKBOX | WS_TABSTOP, 0};
    case ControlKind::List:
      return {WC_LISTVIEWW,
              LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case ControlKind::ProgressBar:
      return {PROGRESS_CLASSW, 0, 0};
  }
  return {L"STATIC", 0, 0};
}

}  // namespace

MainView::MainView(MainWindow& window, WindowEvents& events) : window_(window), events_(events) {}

MainView::~MainView() {
  window_.SetChangeListener(nullptr);
  if (window_handle_) DestroyWindow(window_handle_);
  if (font_) DeleteObject(font_);
}

bool MainView::Create(int showCommand) {
  const CommonControls& commonControls = LoadCommonControls();
  if (!commonControls.loaded) return false;
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  commonControls.InitCommonControlsEx(&controls);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &MainView::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                   GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    return RegisterClassExW(&windowClass) != 0;
  }();
  if (!registered) return false;

  dpi_ = SystemDpi();
  const int width = Scale(kOuterWidth), height = Scale(kOuterHeight);
  const std::wstring caption = WideFromUtf8(kWindowCaption);
  window_handle_ = CreateWindowExW(
      0, kWindowClass, caption.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
      (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
      width, height, nullptr, nullptr, instance, this);
  if (!window_handle_) return false;
  for (WPARAM size : {ICON_BIG, ICON_SMALL}) {
    const bool big = size == ICON_BIG;
    HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                             GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON),
                             GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON), LR_SHARED);
    SendMessageW(window_handle_, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
  }
  // On a secondary monitor of another DPI the window starts at that monitor's DPI.
  dpi_ = WindowDpi(window_handle_);
  if (!BuildControls()) return false;
  ApplyFont();
  Layout();

  window_.SetChangeListener([hwnd = window_handle_] { PostMessageW(hwnd, kWakeMessage, 0, 0); });
  Show(window_.Snapshot());
  ShowWindow(window_handle_, showCommand);
  UpdateWindow(window_handle_);
  lastFocus_ = Widget(Control::输入_清理目录);
  SetFocus(lastFocus_);
  return true;
}

bool MainView::BuildControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const ControlDef& def : ControlTable()) {
    const ClassStyle cs = StyleOf(def);
    HWND parent = def.group ? Widget(*def.group) : window_handle_;
    HWND hwnd = CreateWindowExW(cs.exStyle, cs.className, L"", WS_CHILD | WS_VISIBLE | cs.style, 0, 0,
                                0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(def.id))),
                                instance, nullptr);
    if (!hwnd) return false;
    controls_[Index(def.id)] = hwnd;
    switch (def.kind) {
      case ControlKind::GroupBox:
        LoadCommonControls().SetWindowSubclass(hwnd, &MainView::GroupBoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
        SetWindowTextW(hwnd, WideFromUtf8(def.caption).c_str());
        break;
      case ControlKind::PushButton:
      case ControlKind::RadioButton:
      case ControlKind::CheckBox:
        SetWindowTextW(hwnd, WideFromUtf8(def.caption).c_str());
        break;
      case ControlKind::List: {
        ListView_SetExtendedListViewStyle(hwnd, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        ListView_SetBkColor(hwnd, RGB(255, 255, 255));
        ListView_SetTextBkColor(hwnd, RGB(255, 255, 255));
        ListView_SetTextColor(hwnd, RGB(0, 0, 0));
        int column = 0;
        for (const ColumnDef& c : ColumnTable()) {
          std::wstring title = WideFromUtf8(c.title);
          LVCOLUMNW lvc{};
          lvc.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
          lvc.fmt = LVCFMT_LEFT;
          lvc.cx = c.width;
          lvc.pszText = title.data();
          lvc.iSubItem = column;
          ListView_InsertColumn(hwnd, column++, &lvc);
        }
        break;
      }
      case ControlKind::ProgressBar:
        // Common controls 6 draw a smooth themed bar; a blank theme keeps the classic
        // segmented one.
        SetClassicTheme(hwnd);
        break;
      case ControlKind::Label:
      case ControlKind::Edit:
        break;
    }
  }
  // A screen reader names a control by the label just before it in the window order,
  // which the table keeps (the focusable controls below only move after their labels),
  // and a control without a label by its window text. But it names a label by its own
  // text, so the figures would be read as their numbers: each of these controls gives
  // its name itself.
  for (const AccessibleDef& a : AccessibleTable()) {
    if (!a.label) SetWindowTextW(Widget(a.control), WideFromUtf8(a.name).c_str());
    NameForScreenReaders(Widget(a.control), WideFromUtf8(a.name), Definition(a.control).figure);
  }
  // The dialog keys move through a parent's children in their window order: put the
  // focusable ones in Tab order, each group box's first one starting an arrow-key group.
  std::array<bool, kControlCount> groupStarted{};
  for (Control c : TabOrder()) {
    HWND hwnd = Widget(c);
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const Control group = *Definition(c).group;
    if (!std::exchange(groupStarted[Index(group)], true))
      SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_GROUP);
  }
  return true;
}

void MainView::Layout() {
  for (const ControlDef& def : ControlTable())
    MoveWindow(Widget(def.id), Scale(def.left), Scale(def.top), Scale(def.width), Scale(def.height),
               TRUE);
  int column = 0;
  for (const ColumnDef& c : ColumnTable()) ListView_SetColumnWidth(Widget(kList), column++, Scale(c.width));
}

void MainView::ApplyFont() {
  // The desktop's GUI font, with the character set that holds the Chinese captions on any
  // Windows. It is made for the system's DPI; the window's may differ.
  LOGFONTW logFont{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
  logFont.lfCharSet = GB2312_CHARSET;
  logFont.lfHeight = Scale(MulDiv(logFont.lfHeight, 96, SystemDpi()));
  HFONT font = CreateFontIndirectW(&logFont);
  if (!font) return;
  for (HWND hwnd : controls_) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (font_) DeleteObject(font_);
  font_ = font;
}

void MainView::Dispatch(MSG& message) {
  // Enter does nothing: there is no default button, and the dialog keys would otherwise
  // click the push button that the Tab key has moved to.
  const bool enter = (message.message == WM_KEYDOWN || message.message == WM_CHAR) && message.wParam == VK_RETURN;
  if (enter && window_handle_ && IsChild(window_handle_, message.hwnd)) return;
  if (window_handle_ && IsDialogMessageW(window_handle_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void MainView::Refresh() {
  if (refreshPending_) KillTimer(window_handle_, kRefreshTimer);
  refreshPending_ = false;
  // Taken at one moment, so the bar never lags the count it goes with; shown without
  // holding the model.
  Show(window_.TakeChanges());
}

void MainView::Show(const WindowChanges& changes) {
  for (const ControlDef& def : ControlTable())
    if (changes.controls.test(Index(def.id))) ShowControl(def.id, changes);
  HWND list = Widget(kList);
  if (changes.rowCount != shownRows_) {
    // Rows are never removed. Only what comes into view is painted.
    ListView_SetItemCountEx(list, changes.rowCount, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    shownRows_ = changes.rowCount;
  }
  // Of the rows that changed, only those in view are repainted: a batch can hold
  // thousands of rows, and the list would otherwise visit every one of them.
  const int top = ListView_GetTopIndex(list);
  const int first = std::max(changes.firstChangedRow, top);
  const int last = std::min({changes.lastChangedRow, top + ListView_GetCountPerPage(list), shownRows_ - 1});
  if (changes.firstChangedRow >= 0 && first <= last) ListView_RedrawItems(list, first, last);
}

void MainView::ShowControl(Control control, const WindowChanges& changes) {
  HWND hwnd = Widget(control);
  const ControlValue& value = changes.values[Index(control)];
  switch (Definition(control).kind) {
    case ControlKind::Label:
    case ControlKind::Edit:
      SetWindowTextW(hwnd, WideFromText(value.text).c_str());
      break;
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
      ShowChecked(control, value.checked);
      break;
    case ControlKind::ProgressBar:
      SendMessageW(hwnd, PBM_SETRANGE32, 0, changes.progressMax);
      SendMessageW(hwnd, PBM_SETPOS, static_cast<WPARAM>(std::min(changes.progressPosition, changes.progressMax)), 0);
      break;
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::List:
      break;
  }
}

void MainView::ShowChecked(Control control, bool checked) {
  HWND hwnd = Widget(control);
  SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // A radio button that is not checked loses its Tab stop here; every radio button is a
  // Tab stop of its own.
  SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_TABSTOP);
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

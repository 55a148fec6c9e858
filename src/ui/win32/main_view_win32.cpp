#include "ui/win32/main_view_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "platform/win32/text_win32.h"
#include "ui/win32/accessible_name_win32.h"
#include "ui/win32/control_style_win32.h"
#include "ui/win32/dpi_win32.h"
#include "ui/win32/system_library_win32.h"

namespace sweep::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"FolderSweepMainWindow";
constexpr int kIconResource = 1;

// The main window's class, with the program's icon; once for the process.
bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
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
  static const bool registered = RegisterWindowClass(instance, &MainView::WindowProc);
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

}  // namespace sweep::win32

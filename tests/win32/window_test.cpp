// The Win32 window as only Win32 shows it: classes, places, colours, fonts and DPI of its
// real controls, checked against the control table. What every view does is in
// tests/views.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "platform/win32/text_win32.h"
#include "window_fixture.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

// The Win32 class each kind of control is made of.
std::wstring ClassOfKind(ControlKind kind) {
  // GroupBox, PushButton, RadioButton and CheckBox all take the default. Each is a "Button" window
  // that differs only by style.
  switch (kind) {
    case ControlKind::Label: return L"Static";
    case ControlKind::Edit: return L"Edit";
    case ControlKind::List: return L"SysListView32";
    case ControlKind::ProgressBar: return L"msctls_progress32";
    default: return L"Button";
  }
}

bool Checkable(ControlKind kind) { return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton; }

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64];
  // GetClassNameW returns the number of characters it copied, and the string keeps exactly that
  // many.
  return std::wstring(name, static_cast<std::size_t>(GetClassNameW(hwnd, name, 64)));
}

// Asks the parent how it colours the control. WM_CTLCOLORSTATIC sets the text colour on a scratch
// memory DC, which is then read back. The brush that the parent returns is ignored.
COLORREF TextColorOf(HWND control) {
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(GetParent(control), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(control));
  const COLORREF color = GetTextColor(dc);
  DeleteDC(dc);
  return color;
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  // WM_GETFONT returns the font handle set on the control. GetObjectW fills the LOGFONTW from that
  // handle. If the control has no font set, the struct stays zeroed.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

TEST_F(Win32WindowTest, EveryControlStandsWhereItShouldWithItsCaptionAndState) {
  HWND main = view.Handle();
  RECT outer;
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.right - outer.left, 476);
  EXPECT_EQ(outer.bottom - outer.top, 324);
  // The window is centred on the screen: on a screen 1024 pixels wide, left is (1024 - 476) / 2 =
  // 274.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 476) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 324) / 2);
  EXPECT_EQ(TextOf(main), Wide("目录清扫"));
  const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  // Without a maximise box or a thick frame, the window keeps a fixed size.
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(GetFocus(), W(输入_清理目录));

  LOGFONTW gui{};
  // The stock GUI font's height is the height expected of every control's font.
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  for (const ControlDef& def : ControlTable()) {
    SCOPED_TRACE(def.name);
    HWND hwnd = W(def.id);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ClassOf(hwnd), ClassOfKind(def.kind));
    // A control inside a group box is a child of that box, so its rectangle is compared in the
    // box's coordinates.
    EXPECT_EQ(GetParent(hwnd), def.group ? W(*def.group) : main);
    const RECT r = RectInParent(hwnd);
    EXPECT_EQ(r.left, def.left);
    EXPECT_EQ(r.top, def.top);
    EXPECT_EQ(r.right - r.left, def.width);
    EXPECT_EQ(r.bottom - r.top, def.height);
    // The list and the progress bar have no caption. Their window text is checked by the next test
    // as their accessible name.
    if (def.kind != ControlKind::List && def.kind != ControlKind::ProgressBar) {
      EXPECT_EQ(TextOf(hwnd), Wide(def.caption));
    }
    if (Checkable(def.kind)) {
      EXPECT_EQ(SendMessageW(hwnd, BM_GETCHECK, 0, 0), def.checked ? BST_CHECKED : BST_UNCHECKED);
    }
    if (def.kind == ControlKind::Label) {
      // Figures are the labels drawn right-aligned and in red. Every other label has no SS_RIGHT
      // and uses the system's button-text colour.
      EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_RIGHT, def.figure);
      EXPECT_EQ(TextColorOf(hwnd), def.figure ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNTEXT));
    }
    const LOGFONTW font = FontOf(hwnd);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(font.lfHeight, gui.lfHeight);
  }
  // Every radio button and check box is a Tab stop, whether it is checked or not.
  for (Control c : TabOrder()) EXPECT_TRUE(GetWindowLongPtrW(W(c), GWL_STYLE) & WS_TABSTOP);

  HWND edit = W(输入_清理目录);
  // A read-only edit asks its parent for colours with WM_CTLCOLORSTATIC, which is why TextColorOf
  // works on it.
  EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(TextColorOf(edit), RGB(0, 0, 0));

  HWND bar = W(结果_删除进度);
  PBRANGE range{};
  SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
  // Without PBS_SMOOTH, the bar is drawn in segments.
  EXPECT_FALSE(GetWindowLongPtrW(bar, GWL_STYLE) & PBS_SMOOTH);

  HWND list = W(结果_文件列表);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
  const LONG_PTR listStyle = GetWindowLongPtrW(list, GWL_STYLE);
  EXPECT_EQ(listStyle & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(listStyle & LVS_SINGLESEL);
  EXPECT_TRUE(listStyle & LVS_NOSORTHEADER);
  EXPECT_FALSE(listStyle & LVS_SHOWSELALWAYS);
  EXPECT_FALSE(listStyle & LVS_EDITLABELS);
  const LRESULT extended = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  EXPECT_TRUE(extended & LVS_EX_GRIDLINES);
  EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
  EXPECT_FALSE(extended & LVS_EX_CHECKBOXES);
  const auto columns = ColumnTable();
  // Each column's title, width and left alignment are compared with its row in ColumnTable.
  for (int c = 0; c < kColumnCount; ++c) {
    wchar_t title[32] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = title;
    column.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(std::wstring(title), Wide(columns[c].title));
    EXPECT_EQ(column.cx, columns[c].width);
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
  }
}

// A screen reader names a control without a caption of its own by the label just before
// it in the window order, or else by its window text.
TEST_F(Win32WindowTest, EveryControlWithoutACaptionHasANameAScreenReaderReads) {
  const struct {
    Control control;
    const char* label;  // the text of the window just before it
  } labelled[] = {
      {输入_清理目录, "目录"}, {结果_已经删除, "已经清理: "}, {结果_清理大小, "清理大小: "},
  };
  for (const auto& l : labelled) {
    // The label is found through GW_HWNDPREV, so the order in which windows are created matters.
    // Creating a control before its label would make this check fail.
    HWND before = GetWindow(W(l.control), GW_HWNDPREV);
    EXPECT_EQ(ClassOf(before), L"Static") << Definition(l.control).name;
    EXPECT_EQ(TextOf(before), Wide(l.label)) << Definition(l.control).name;
  }
  EXPECT_EQ(TextOf(W(结果_文件列表)), Wide("文件列表"));
  EXPECT_EQ(TextOf(W(结果_删除进度)), Wide("删除进度"));
}

int EnvironmentNumber(const wchar_t* name, int otherwise) {
  wchar_t value[32];
  // Returns otherwise when the variable is unset or empty. A value that is not a number reads as 0
  // through _wtoi.
  return GetEnvironmentVariableW(name, value, 32) > 0 ? _wtoi(value) : otherwise;
}

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  // LOGPIXELSY of the screen DC is the DPI that this process sees.
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Whatever the system's DPI, every rectangle, column and the font are the figures of the
// window at 96 DPI, scaled by DPI/96. Run by itself it checks the DPI the system has; the
// test below runs it again in a process of its own at 144 DPI.
TEST(Win32Dpi, TheWindowScalesWithTheSystemDpi) {
  // When the 144 DPI test starts this test, the environment supplies the DPI and the parent's 96
  // DPI font height. Run alone, the test falls back to what its own process sees.
  const int dpi = EnvironmentNumber(L"FOLDERSWEEP_TEST_DPI", SystemDpi());
  LOGFONTW gui{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  const int fontAt96 = EnvironmentNumber(L"FOLDERSWEEP_TEST_FONT_AT_96", gui.lfHeight);
  Program program(std::make_unique<FixedDialog>(), [](const Text&) {});
  win32::MainView view(program.window(), program);
  ASSERT_TRUE(view.Create());
  Pump(view);
  EXPECT_EQ(view.Dpi(), dpi);
  // MulDiv rounds to the nearest pixel. At 144 DPI, 476 gives 714 and 324 gives 486. At 120 DPI,
  // 13 gives 16, since 13 * 120 / 96 is 16.25.
  const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  RECT outer;
  GetWindowRect(view.Handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, scaled(476));
  EXPECT_EQ(outer.bottom - outer.top, scaled(324));
  for (const ControlDef& e : ControlTable()) {
    SCOPED_TRACE(e.name);
    const RECT r = RectInParent(view.Widget(e.id));
    EXPECT_EQ(r.left, scaled(e.left));
    EXPECT_EQ(r.top, scaled(e.top));
    EXPECT_EQ(r.right - r.left, scaled(e.width));
    EXPECT_EQ(r.bottom - r.top, scaled(e.height));
    EXPECT_EQ(FontOf(view.Widget(e.id)).lfHeight, scaled(fontAt96));
  }
  for (int c = 0; c < kColumnCount; ++c)
    EXPECT_EQ(SendMessageW(view.Widget(结果_文件列表), LVM_GETCOLUMNWIDTH, c, 0), scaled(ColumnTable()[c].width));
}

// Sets the DPI that the prefix's processes start with, and puts back what was there.
class SystemDpiSetting {
 public:
  // Opens or creates the key, and keeps any earlier LogPixels value for the destructor to restore.
  // If there was no earlier value, the destructor deletes LogPixels instead. Registry failures are
  // not checked.
  explicit SystemDpiSetting(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key_, nullptr);
    DWORD size = sizeof old_;
    hadOld_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) ==
              ERROR_SUCCESS;
    RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }
  ~SystemDpiSetting() {
    if (hadOld_)
      RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
    else
      RegDeleteValueW(key_, L"LogPixels");
    RegCloseKey(key_);
  }

 private:
  HKEY key_ = nullptr;
  DWORD old_ = 0;
  bool hadOld_ = false;
};

TEST(Win32Dpi, At144DpiTheWindowIsOneAndAHalfTimesAsLarge) {
  // The system must be at 96 DPI here, because the font height taken below is passed to the child
  // as the height at 96 DPI.
  ASSERT_EQ(SystemDpi(), 96) << "this test compares 144 DPI with 96 DPI";
  LOGFONTW gui{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  wchar_t program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  // The child is this same test binary, limited to the scaling test.
  std::wstring command = L"\"" + std::wstring(program) +
                         L"\" --gtest_filter=Win32Dpi.TheWindowScalesWithTheSystemDpi";
  // The child inherits these variables, because CreateProcessW gets no environment block of its
  // own.
  SetEnvironmentVariableW(L"FOLDERSWEEP_TEST_DPI", L"144");
  SetEnvironmentVariableW(L"FOLDERSWEEP_TEST_FONT_AT_96", std::to_wstring(gui.lfHeight).c_str());
  DWORD exitCode = 1;
  {
    // The registry setting lives only in this block. The child reads it when it starts, and the
    // setting is restored once the child has been waited on.
    SystemDpiSetting at144(144);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &child));
    // After a 120 s timeout, GetExitCodeProcess reads STILL_ACTIVE, which fails the expectation
    // below.
    WaitForSingleObject(child.hProcess, 120000);
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  SetEnvironmentVariableW(L"FOLDERSWEEP_TEST_DPI", nullptr);
  SetEnvironmentVariableW(L"FOLDERSWEEP_TEST_FONT_AT_96", nullptr);
  EXPECT_EQ(exitCode, 0u) << "the window at 144 DPI is not the window at 96 DPI scaled by 1.5";
}

// Moved to a monitor of another DPI, the window takes the size the system suggests and
// every control, column and the font scale with it.
TEST_F(Win32WindowTest, ADpiChangeRescalesEveryControlAndTheFont) {
  HWND main = view.Handle();
  const LOGFONTW before = FontOf(W(标签1));
  RECT suggested;
  GetWindowRect(main, &suggested);
  // 476 * 1.25 = 595 and 324 * 1.25 = 405: the size a move from 96 to 120 DPI would suggest.
  suggested.right = suggested.left + 595;   // 476 * 1.25
  suggested.bottom = suggested.top + 405;  // 324 * 1.25
  // No monitor actually changes. The message is sent directly, with the new DPI as both halves of
  // wParam and the suggested rectangle in lParam.
  SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(view.Dpi(), 120);
  RECT outer;
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.right - outer.left, 595);
  for (const ControlDef& e : ControlTable()) {
    SCOPED_TRACE(e.name);
    const RECT r = RectInParent(W(e.id));
    EXPECT_EQ(r.left, MulDiv(e.left, 120, 96));
    EXPECT_EQ(r.top, MulDiv(e.top, 120, 96));
    EXPECT_EQ(r.right - r.left, MulDiv(e.width, 120, 96));
    EXPECT_EQ(r.bottom - r.top, MulDiv(e.height, 120, 96));
    EXPECT_EQ(FontOf(W(e.id)).lfHeight, MulDiv(before.lfHeight, 120, 96));
  }
  // The first column's width is compared with a fixed 250 rather than with a width taken from
  // ColumnTable.
  EXPECT_EQ(SendMessageW(W(结果_文件列表), LVM_GETCOLUMNWIDTH, 0, 0), 250);
}

}  // namespace
}  // namespace sweep

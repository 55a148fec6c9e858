// The Win32 window checked through its real controls: what a person sees at start, the
// keys, closing, and both kinds of run over a real folder.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../temp_folder.h"
#include "platform/win32/text_win32.h"
#include "window_fixture.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

enum Check { kNone, kUnchecked, kChecked };

struct Expected {
  Control control;
  const wchar_t* className;
  Control parent;  // 结果_开始清理 stands for the main window (it parents nothing)
  int left, top, width, height;
  const char* text;  // UTF-8
  Check check;
  bool figure;
};

constexpr Control kTop = 结果_开始清理;

// The window as it must look, figure by figure.
const Expected kWindow[] = {
    {分组框1, L"Button", kTop, 8, 8, 456, 56, "第一步.选择目录", kNone, false},
    {分组框2, L"Button", kTop, 8, 64, 160, 48, "第二步.选择清理方式", kNone, false},
    {分组框3, L"Button", kTop, 176, 64, 288, 48, "针对删除文件类型选择", kNone, false},
    {分组框4, L"Button", kTop, 8, 112, 456, 40, "第三步.选择操作方式", kNone, false},
    {分组框5, L"Button", kTop, 8, 152, 456, 136, "第四部.开始清理", kNone, false},
    {标签1, L"Static", 分组框1, 8, 24, 32, 16, "目录", kNone, false},
    {输入_清理目录, L"Edit", 分组框1, 40, 23, 320, 20, "", kNone, false},
    {功能_选择目录, L"Button", 分组框1, 368, 19, 80, 24, "选择目录", kNone, false},
    {删除方式_全部, L"Button", 分组框2, 8, 21, 72, 16, "全部删除", kUnchecked, false},
    {删除方式_针对, L"Button", 分组框2, 80, 21, 72, 16, "针对删除", kChecked, false},
    {选择框1, L"Button", 分组框3, 8, 14, 64, 16, "Tmp文件", kChecked, false},
    {选择框2, L"Button", 分组框3, 80, 14, 64, 16, "Bak文件", kUnchecked, false},
    {选择框3, L"Button", 分组框3, 152, 14, 64, 16, "Log文件", kUnchecked, false},
    {选择框4, L"Button", 分组框3, 224, 14, 62, 16, "Ckh文件", kUnchecked, false},
    {选择框5, L"Button", 分组框3, 8, 30, 64, 16, "Old文件", kUnchecked, false},
    {选择框6, L"Button", 分组框3, 80, 30, 64, 16, "Gid文件", kUnchecked, false},
    {选择框7, L"Button", 分组框3, 152, 30, 64, 16, "_mp文件", kUnchecked, false},
    {选择框8, L"Button", 分组框3, 224, 30, 62, 16, "无后缀", kChecked, false},
    {操作方式_直接, L"Button", 分组框4, 8, 16, 248, 16, "直接删除 - 速度快,无法看到文件和进度!", kChecked, false},
    {操作方式_可视, L"Button", 分组框4, 264, 16, 184, 16, "可视删除 - 速度慢,可看进度!", kUnchecked, false},
    {结果_文件列表, L"SysListView32", 分组框5, 8, 16, 440, 72, "", kNone, false},
    {结果_删除进度, L"msctls_progress32", 分组框5, 8, 89, 440, 16, "", kNone, false},
    {标签2, L"Static", 分组框5, 8, 112, 56, 16, "已经清理: ", kNone, false},
    {结果_已经删除, L"Static", 分组框5, 64, 112, 80, 16, "0", kNone, true},
    {标签4, L"Static", 分组框5, 152, 112, 40, 16, "个文件", kNone, false},
    {标签5, L"Static", 分组框5, 200, 112, 56, 16, "清理大小: ", kNone, false},
    {结果_清理大小, L"Static", 分组框5, 256, 112, 80, 16, "0", kNone, true},
    {结果_大小单位, L"Static", 分组框5, 344, 112, 16, 16, "Kb", kNone, false},
    {结果_开始清理, L"Button", 分组框5, 368, 107, 80, 24, "开始清理", kNone, false},
};

const Control kTabOrder[] = {
    输入_清理目录, 功能_选择目录, 删除方式_全部, 删除方式_针对, 选择框1, 选择框2, 选择框3, 选择框4,
    选择框8, 选择框7, 选择框6, 选择框5, 操作方式_直接, 操作方式_可视, 结果_文件列表, 结果_开始清理,
};

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64];
  return std::wstring(name, static_cast<std::size_t>(GetClassNameW(hwnd, name, 64)));
}

std::string NameOf(HWND hwnd, const win32::MainView& view) {
  for (const ControlDef& def : ControlTable())
    if (view.Widget(def.id) == hwnd) return def.name;
  return hwnd ? "(another window)" : "(none)";
}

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
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

std::wstring Cell(HWND list, int row, int column) {
  wchar_t text[260] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 260;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

TEST_F(Win32WindowTest, EveryControlStandsWhereItShouldWithItsCaptionAndState) {
  HWND main = view.Handle();
  RECT outer;
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.right - outer.left, 476);
  EXPECT_EQ(outer.bottom - outer.top, 324);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 476) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 324) / 2);
  EXPECT_EQ(TextOf(main), Wide("目录清扫"));
  const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(GetFocus(), W(输入_清理目录));

  LOGFONTW gui{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  for (const Expected& e : kWindow) {
    SCOPED_TRACE(Definition(e.control).name);
    HWND hwnd = W(e.control);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ClassOf(hwnd), e.className);
    EXPECT_EQ(GetParent(hwnd), e.parent == kTop ? main : W(e.parent));
    const RECT r = RectInParent(hwnd);
    EXPECT_EQ(r.left, e.left);
    EXPECT_EQ(r.top, e.top);
    EXPECT_EQ(r.right - r.left, e.width);
    EXPECT_EQ(r.bottom - r.top, e.height);
    if (e.control != 结果_文件列表 && e.control != 结果_删除进度) {
      EXPECT_EQ(TextOf(hwnd), Wide(e.text));
    }
    if (e.check != kNone) {
      EXPECT_EQ(SendMessageW(hwnd, BM_GETCHECK, 0, 0), e.check == kChecked ? BST_CHECKED : BST_UNCHECKED);
    }
    if (e.className == std::wstring(L"Static")) {
      EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_RIGHT, e.figure);
      EXPECT_EQ(TextColorOf(hwnd), e.figure ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNTEXT));
    }
    const LOGFONTW font = FontOf(hwnd);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(font.lfHeight, gui.lfHeight);
  }
  // Every radio button and check box is a Tab stop, whether it is checked or not.
  for (Control c : kTabOrder) EXPECT_TRUE(GetWindowLongPtrW(W(c), GWL_STYLE) & WS_TABSTOP);

  HWND edit = W(输入_清理目录);
  EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(TextColorOf(edit), RGB(0, 0, 0));

  HWND bar = W(结果_删除进度);
  PBRANGE range{};
  SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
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
  const struct {
    const char* title;
    int width;
  } columns[] = {{"文件", 200}, {"后缀", 50}, {"体积", 70}, {"状态", 80}};
  for (int c = 0; c < 4; ++c) {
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
    HWND before = GetWindow(W(l.control), GW_HWNDPREV);
    EXPECT_EQ(ClassOf(before), L"Static") << Definition(l.control).name;
    EXPECT_EQ(TextOf(before), Wide(l.label)) << Definition(l.control).name;
  }
  EXPECT_EQ(TextOf(W(结果_文件列表)), Wide("文件列表"));
  EXPECT_EQ(TextOf(W(结果_删除进度)), Wide("删除进度"));
}

TEST_F(Win32WindowTest, TabAndShiftTabFollowTheTabOrderAndWrap) {
  const int n = static_cast<int>(std::size(kTabOrder));
  ASSERT_EQ(GetFocus(), W(kTabOrder[0]));
  for (int i = 1; i <= n; ++i) {
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    const HWND expected = W(kTabOrder[i % n]);
    EXPECT_TRUE(PumpUntil(view, [&] { return GetFocus() == expected; }, 2000))
        << "after " << i << " tabs the focus is on " << NameOf(GetFocus(), view) << ", not "
        << Definition(kTabOrder[i % n]).name;
  }
  // Shift+Tab cannot be posted; it is typed.
  SetForegroundWindow(view.Handle());
  for (int i = n - 1; i >= 0; --i) {
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_SHIFT, VK_TAB, VK_TAB, VK_SHIFT};
    for (int k = 0; k < 4; ++k) {
      keys[k].type = INPUT_KEYBOARD;
      keys[k].ki.wVk = codes[k];
      keys[k].ki.dwFlags = k >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
    const HWND expected = W(kTabOrder[i]);
    EXPECT_TRUE(PumpUntil(view, [&] { return GetFocus() == expected; }, 2000))
        << "Shift+Tab put the focus on " << NameOf(GetFocus(), view) << ", not "
        << Definition(kTabOrder[i]).name;
  }
}

TEST_F(Win32WindowTest, EnterDoesNothingAndSpaceClicksTheFocusedButton) {
  TempFolder folder;
  folder.MakeFile("a.tmp", 2048);
  dialog->choice = folder.Text();
  Click(功能_选择目录);
  HWND start = W(结果_开始清理);
  SetFocus(start);
  PostMessageW(start, WM_KEYDOWN, VK_RETURN, 0);
  PumpUntil(view, [] { return false; }, 100);
  EXPECT_TRUE(folder.Exists("a.tmp"));
  EXPECT_FALSE(program.startCommand().Active());
  // Space is a key press and a release on the button.
  PostMessageW(start, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageW(start, WM_KEYUP, VK_SPACE, 0xC0000001);
  EXPECT_TRUE(PumpUntil(view, [&] { return !folder.Exists("a.tmp") && Count() == 1; }));
}

// Every way of closing runs the one close query: both addresses open, in order, once.
TEST(Win32Closing, EveryWayOfClosingRunsTheCloseQuery) {
  const struct {
    const char* way;
    UINT message;
    WPARAM wParam;
  } ways[] = {
      {"Esc", WM_KEYDOWN, VK_ESCAPE},
      {"the close box and Alt+F4", WM_SYSCOMMAND, SC_CLOSE},
      {"WM_CLOSE", WM_CLOSE, 0},
      {"the end of the session", WM_ENDSESSION, TRUE},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    std::vector<Text> opened;
    Program program(std::make_unique<FixedDialog>(), [&opened](const Text& a) { opened.push_back(a); });
    win32::MainView view(program.window(), program);
    ASSERT_TRUE(view.Create());
    Pump(view);
    if (w.message == WM_ENDSESSION) {
      EXPECT_TRUE(SendMessageW(view.Handle(), WM_QUERYENDSESSION, 0, 0)) << "the session end was refused";
    }
    HWND target = w.message == WM_KEYDOWN ? GetFocus() : view.Handle();
    PostMessageW(target, w.message, w.wParam, 0);
    EXPECT_TRUE(PumpUntil(view, [&] { return view.Handle() == nullptr; }, 5000));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], ClosingAddresses()[0]);
    EXPECT_EQ(opened[1], ClosingAddresses()[1]);
    program.OnMainWindowClosing();
    EXPECT_EQ(opened.size(), 2u);
  }
}

class Win32RunTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    folder.MakeFile("a.tmp", 2048);
    folder.MakeFile("README", 3072);
    folder.MakeFile(L"文件.tmp", 5120);
    folder.MakeFile("keep.txt", 10);
    dialog->choice = win32::TextFromWide(folder.path().wstring());
    Click(功能_选择目录);
    const std::wstring box = win32::WideFromText(folder.Text());
    ASSERT_TRUE(PumpUntil(view, [&] { return TextOf(W(输入_清理目录)) == box; }))
        << "the folder box shows " << TextOf(W(输入_清理目录));
  }
  bool Finished() { return !program.startCommand().Active() && Count() == 3; }
  TempFolder folder;
};

TEST_F(Win32RunTest, DirectModeCleansTheFolderAndShowsTheFigures) {
  Click(结果_开始清理);
  ASSERT_TRUE(PumpUntil(view, [&] { return Finished(); }));
  PumpUntil(view, [&] { return TextOf(W(结果_清理大小)) == L"10"; });
  EXPECT_EQ(TextOf(W(结果_清理大小)), L"10");
  EXPECT_EQ(TextOf(W(结果_大小单位)), L"Kb");
  for (const wchar_t* gone : {L"a.tmp", L"README", L"文件.tmp"}) EXPECT_FALSE(folder.Exists(gone)) << gone;
  EXPECT_TRUE(folder.Exists("keep.txt"));
  EXPECT_EQ(SendMessageW(W(结果_文件列表), LVM_GETITEMCOUNT, 0, 0), 0);
  PBRANGE range{};
  SendMessageW(W(结果_删除进度), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iHigh, 0);  // the empty list's deletion set the range 0..0
}

TEST_F(Win32RunTest, VisualModeListsTheFilesAndDeletesThemRowByRow) {
  Click(操作方式_可视);
  EXPECT_EQ(SendMessageW(W(操作方式_可视), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(W(操作方式_直接), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Click(结果_开始清理);
  HWND list = W(结果_文件列表);
  const std::wstring deleted = Wide("删除成功");
  ASSERT_TRUE(PumpUntil(view, [&] {
    return Finished() && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 3 && Cell(list, 2, 3) == deleted;
  }));
  std::vector<std::wstring> rows;
  for (int r = 0; r < 3; ++r)
    rows.push_back(Cell(list, r, 0) + L"|" + Cell(list, r, 1) + L"|" + Cell(list, r, 2) + L"|" + Cell(list, r, 3));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"README|DME|3|" + deleted, L"a.tmp|tmp|2|" + deleted,
                                             Wide("文件.tmp|tmp|5|") + deleted}));
  PumpUntil(view, [&] { return TextOf(W(结果_清理大小)) == L"10"; });
  EXPECT_EQ(TextOf(W(结果_清理大小)), L"10");
  EXPECT_TRUE(folder.Exists("keep.txt"));
  EXPECT_FALSE(folder.Exists(L"文件.tmp"));
  PBRANGE range{};
  SendMessageW(W(结果_删除进度), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iHigh, 0);
  EXPECT_EQ(SendMessageW(W(结果_删除进度), PBM_GETPOS, 0, 0), 0);
}

// The progress bar follows the list deletion every ten rows and keeps its last place.
TEST_F(Win32WindowTest, TheBarShowsTheListDeletion) {
  TempFolder folder;
  for (int i = 0; i < 25; ++i) folder.MakeFile("f" + std::to_string(i) + ".tmp", 10);
  dialog->choice = folder.Text();
  Click(功能_选择目录);
  Click(操作方式_可视);
  Click(结果_开始清理);
  ASSERT_TRUE(PumpUntil(view, [&] { return !program.startCommand().Active() && Count() == 25; }));
  Pump(view);
  view.Refresh();
  PBRANGE range{};
  SendMessageW(W(结果_删除进度), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 2);
  EXPECT_EQ(SendMessageW(W(结果_删除进度), PBM_GETPOS, 0, 0), 2);
}

int EnvironmentNumber(const wchar_t* name, int otherwise) {
  wchar_t value[32];
  return GetEnvironmentVariableW(name, value, 32) > 0 ? _wtoi(value) : otherwise;
}

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Whatever the system's DPI, every rectangle, column and the font are the figures of the
// window at 96 DPI, scaled by DPI/96. Run by itself it checks the DPI the system has; the
// test below runs it again in a process of its own at 144 DPI.
TEST(Win32Dpi, TheWindowScalesWithTheSystemDpi) {
  const int dpi = EnvironmentNumber(L"FOLDERSWEEP_TEST_DPI", SystemDpi());
  LOGFONTW gui{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  const int fontAt96 = EnvironmentNumber(L"FOLDERSWEEP_TEST_FONT_AT_96", gui.lfHeight);
  Program program(std::make_unique<FixedDialog>(), [](const Text&) {});
  win32::MainView view(program.window(), program);
  ASSERT_TRUE(view.Create());
  Pump(view);
  EXPECT_EQ(view.Dpi(), dpi);
  const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  RECT outer;
  GetWindowRect(view.Handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, scaled(476));
  EXPECT_EQ(outer.bottom - outer.top, scaled(324));
  for (const Expected& e : kWindow) {
    SCOPED_TRACE(Definition(e.control).name);
    const RECT r = RectInParent(view.Widget(e.control));
    EXPECT_EQ(r.left, scaled(e.left));
    EXPECT_EQ(r.top, scaled(e.top));
    EXPECT_EQ(r.right - r.left, scaled(e.width));
    EXPECT_EQ(r.bottom - r.top, scaled(e.height));
    EXPECT_EQ(FontOf(view.Widget(e.control)).lfHeight, scaled(fontAt96));
  }
  const int widths[] = {200, 50, 70, 80};
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(SendMessageW(view.Widget(结果_文件列表), LVM_GETCOLUMNWIDTH, c, 0), scaled(widths[c]));
}

// Sets the DPI that the prefix's processes start with, and puts back what was there.
class SystemDpiSetting {
 public:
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
  ASSERT_EQ(SystemDpi(), 96) << "this test compares 144 DPI with 96 DPI";
  LOGFONTW gui{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  wchar_t program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  std::wstring command = L"\"" + std::wstring(program) +
                         L"\" --gtest_filter=Win32Dpi.TheWindowScalesWithTheSystemDpi";
  SetEnvironmentVariableW(L"FOLDERSWEEP_TEST_DPI", L"144");
  SetEnvironmentVariableW(L"FOLDERSWEEP_TEST_FONT_AT_96", std::to_wstring(gui.lfHeight).c_str());
  DWORD exitCode = 1;
  {
    SystemDpiSetting at144(144);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &child));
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
  suggested.right = suggested.left + 595;   // 476 * 1.25
  suggested.bottom = suggested.top + 405;  // 324 * 1.25
  SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(view.Dpi(), 120);
  RECT outer;
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.right - outer.left, 595);
  for (const Expected& e : kWindow) {
    SCOPED_TRACE(Definition(e.control).name);
    const RECT r = RectInParent(W(e.control));
    EXPECT_EQ(r.left, MulDiv(e.left, 120, 96));
    EXPECT_EQ(r.top, MulDiv(e.top, 120, 96));
    EXPECT_EQ(r.right - r.left, MulDiv(e.width, 120, 96));
    EXPECT_EQ(r.bottom - r.top, MulDiv(e.height, 120, 96));
    EXPECT_EQ(FontOf(W(e.control)).lfHeight, MulDiv(before.lfHeight, 120, 96));
  }
  EXPECT_EQ(SendMessageW(W(结果_文件列表), LVM_GETCOLUMNWIDTH, 0, 0), 250);
}

}  // namespace
}  // namespace sweep

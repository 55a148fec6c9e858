// The view suite's driver for the Win32 window under Wine: messages to the real controls
// on the test's thread, with the program's own message loop between them.
#include <windows.h>
#include <commctrl.h>

#include "ui/win32/main_view_win32.h"
#include "views/view_driver.h"
#include "window_fixture.h"

namespace sweep::testing {
namespace {

// Converts in two passes: the first call, with no buffer, returns the byte count, and the second
// fills a string of exactly that size. An empty input returns at once, so a zero length never
// reaches WideCharToMultiByte.
std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  return utf8;
}

// Drives a real win32::MainView on the test's own thread. Each action is a message to a control
// followed by Pump, so the view's handlers have run before the test reads anything back.
class Win32Driver : public ViewDriver {
 public:
  Win32Driver(MainWindow& window, WindowEvents& events) : view_(window, events) {}

  // Every Ability the suite asks about is reported as supported.
  bool Can(Ability) override { return true; }
  void Show() override {
    EXPECT_TRUE(view_.Create(SW_SHOWNORMAL));
    Pump(view_);
  }
  // BM_CLICK is sent, not posted, so the button's click handling runs before SendMessageW returns.
  // The Pump then drains whatever that handling posted.
  void Click(Control control) override {
    SendMessageW(view_.Widget(control), BM_CLICK, 0, 0);
    Pump(view_);
  }
  // Keys go to whichever window has the focus when Press is called. Posted keys do nothing until
  // the Pump at the end dispatches them.
  void Press(Key key) override {
    HWND focus = GetFocus();
    switch (key) {
      case Key::Tab: PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0); break;
      case Key::Escape: PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0); break;
      case Key::Enter: PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0); break;
      case Key::Space:
        PostMessageW(focus, WM_KEYDOWN, VK_SPACE, 0);
        // A button acts when Space is released, so both halves are posted. 0xC0000001 is a key-up
        // lParam: repeat count 1, previous state down, transition bit set.
        PostMessageW(focus, WM_KEYUP, VK_SPACE, 0xC0000001);
        break;
      case Key::ShiftTab: {
        // Shift+Tab cannot be posted; it is typed, into the window in front.
        SetForegroundWindow(view_.Handle());
        // The four events are Shift down, Tab down, Tab up and Shift up. Entries 2 and 3 carry
        // KEYEVENTF_KEYUP.
        INPUT keys[4] = {};
        const WORD codes[4] = {VK_SHIFT, VK_TAB, VK_TAB, VK_SHIFT};
        for (int k = 0; k < 4; ++k) {
          keys[k].type = INPUT_KEYBOARD;
          keys[k].ki.wVk = codes[k];
          keys[k].ki.dwFlags = k >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(4, keys, sizeof(INPUT));
        // Typed keys arrive through the system's input queue: wait for the focus to move.
        PumpUntil(view_, [&] { return GetFocus() != focus; }, 2000);
        break;
      }
    }
    Pump(view_);
  }
  // A widget the view reports as null is skipped, so a null focus never matches a missing control.
  std::optional<Control> Focus() override {
    for (const ControlDef& def : ControlTable())
      if (view_.Widget(def.id) && view_.Widget(def.id) == GetFocus()) return def.id;
    return std::nullopt;
  }

  std::string Text(Control control) override { return Utf8(TextOf(view_.Widget(control))); }
  bool Checked(Control control) override {
    return SendMessageW(view_.Widget(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  int Rows() override { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
  // Text longer than the 260-character buffer comes back cut to the buffer's size.
  std::string Cell(int row, int column) override {
    wchar_t text[260] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return Utf8(text);
  }
  std::string ColumnTitle(int column) override {
    wchar_t title[64] = {};
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = title;
    lvc.cchTextMax = 64;
    SendMessageW(List(), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&lvc));
    return Utf8(title);
  }
  // Reports the bar's upper limit and its current position. range.iLow is read but not returned.
  BarState Bar() override {
    HWND bar = view_.Widget(Control::结果_删除进度);
    PBRANGE range{};
    SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    return {range.iHigh, static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0))};
  }

  std::vector<CloseWay> CloseWays() override {
    return {CloseWay::Escape, CloseWay::CloseBox, CloseWay::CloseMessage, CloseWay::SessionEnd};
  }
  // Escape goes through Press, whose Pump already ran, and returns at once. Each of the other ways
  // posts to the main window, then pumps for up to 5000 ms until view_.Handle() is null, the same
  // test Open() makes.
  void Close(CloseWay way) override {
    HWND main = view_.Handle();
    switch (way) {
      case CloseWay::Escape: Press(Key::Escape); return;
      case CloseWay::CloseBox: PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0); break;  // and Alt+F4
      case CloseWay::CloseMessage: PostMessageW(main, WM_CLOSE, 0, 0); break;
      case CloseWay::SessionEnd:
        // The query is sent so the window's answer can be checked. WM_ENDSESSION with TRUE then
        // tells the window that the session is ending.
        EXPECT_TRUE(SendMessageW(main, WM_QUERYENDSESSION, 0, 0)) << "the session end was refused";
        PostMessageW(main, WM_ENDSESSION, TRUE, 0);
        break;
    }
    PumpUntil(view_, [&] { return view_.Handle() == nullptr; }, 5000);
  }
  bool Open() override { return view_.Handle() != nullptr; }

  bool WaitUntil(const std::function<bool()>& condition, int milliseconds) override {
    return PumpUntil(view_, condition, milliseconds);
  }

 private:
  HWND List() { return view_.Widget(kList); }
  win32::MainView view_;
};

}  // namespace

// The shared view suite calls this factory to get the Win32 driver. The driver builds its own
// MainView over the given window and events.
std::unique_ptr<ViewDriver> MakeViewDriver(MainWindow& window, WindowEvents& events) {
  return std::make_unique<Win32Driver>(window, events);
}

}  // namespace sweep::testing

// What the tests of the Win32 window share: the program with a stand-in dialog and
// address opener in its real window, on the test's thread, driven through the real
// controls and the message loop.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/fixed_dialog.h"
#include "platform/folder_dialog.h"
#include "ui/win32/main_view_win32.h"

namespace sweep::testing {

// Runs the message loop, as the program's own does, until the condition holds (true) or
// the time is up (false). A quit message ends nothing here: the test decides.
bool PumpUntil(win32::MainView& view, const std::function<bool()>& condition,
               int milliseconds = 10000);
// Runs what the message loop has waiting now.
void Pump(win32::MainView& view);

std::wstring TextOf(HWND hwnd);
std::wstring Wide(const char* utf8);
// The control's rectangle in its parent's client area.
RECT RectInParent(HWND hwnd);

class Win32WindowTest : public ::testing::Test {
 protected:
  Win32WindowTest()
      : program(MakeDialog(), [this](const Text& address) { opened.push_back(address); }) {}

  void SetUp() override {
    ASSERT_TRUE(view.Create(SW_SHOWNORMAL));
    Pump(view);
  }

  std::unique_ptr<platform::FolderDialog> MakeDialog() {
    auto made = std::make_unique<FixedDialog>();
    dialog = made.get();
    return made;
  }

  HWND W(Control c) const { return view.Widget(c); }
  // A click as the mouse makes it, then what follows of it in the message loop.
  void Click(Control c) {
    SendMessageW(W(c), BM_CLICK, 0, 0);
    Pump(view);
  }
  int Count() { return _wtoi(TextOf(W(Control::结果_已经删除)).c_str()); }

  FixedDialog* dialog = nullptr;  // owned by the program
  std::vector<Text> opened;
  Program program;
  win32::MainView view{program.window(), program};
};

}  // namespace sweep::testing

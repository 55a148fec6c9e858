// The shell's folder dialog, opened by the real button and driven from a second thread
// as a person would use it: a folder chosen, and the dialog cancelled.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "ui/win32/folder_dialog_win32.h"
#include "platform/win32/text_win32.h"
#include "window_fixture.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
using namespace std::chrono_literals;

struct Found {
  DWORD process;
  HWND dialog;
};

BOOL CALLBACK IsFolderDialog(HWND hwnd, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != found->process || std::wstring(name) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
  found->dialog = hwnd;
  return FALSE;
}

HWND FindFolderDialog() {
  Found found{GetCurrentProcessId(), nullptr};
  EnumWindows(&IsFolderDialog, reinterpret_cast<LPARAM>(&found));
  return found.dialog;
}

BOOL CALLBACK CollectText(HWND hwnd, LPARAM data) {
  reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(TextOf(hwnd));
  return TRUE;
}

std::vector<std::wstring> TextsIn(HWND dialog) {
  std::vector<std::wstring> texts;
  EnumChildWindows(dialog, &CollectText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

bool Holds(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class Win32FolderDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ole_ = OleInitialize(nullptr);
    ASSERT_TRUE(view.Create());
    Pump(view);
  }
  void TearDown() override {
    if (SUCCEEDED(ole_)) OleUninitialize();
  }

  // Clicks "选择目录"; while the dialog is open, a second thread selects `folder` in it
  // (when given), reads its texts, and presses the button.
  void ChooseWith(const std::wstring& folder, int button) {
    std::atomic<bool> found{false};
    std::thread user([&] {
      HWND dialog = nullptr;
      for (int i = 0; i < 200 && !dialog; ++i) {
        std::this_thread::sleep_for(50ms);
        dialog = FindFolderDialog();
      }
      if (!dialog) return;
      found = true;
      // The program names the selected folder in the dialog's status text at each change
      // of selection. The first selection of a folder made just before is sometimes lost,
      // so it is made again until the status text names the folder, 10 s at most.
      for (int i = 0; !folder.empty() && i < 1000 && !Holds(TextsIn(dialog), folder); ++i) {
        if (i % 50 == 0) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
        std::this_thread::sleep_for(10ms);
      }
      seen = TextsIn(dialog);
      PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    });
    SendMessageW(view.Widget(功能_选择目录), BM_CLICK, 0, 0);
    user.join();
    ASSERT_TRUE(found) << "no folder dialog came up";
    Pump(view);
  }

  HRESULT ole_ = E_FAIL;
  std::vector<Text> opened;
  Program program{std::make_unique<win32::ShellFolderDialog>(),
                  [this](const Text& address) { opened.push_back(address); }};
  win32::MainView view{program.window(), program};
  std::vector<std::wstring> seen;  // the dialog's texts before it closed
};

TEST_F(Win32FolderDialogTest, TheChosenFolderGoesIntoTheBoxEndingInABackslash) {
  // Under Wine the dialog cannot be sent to a folder of the Z: drive (the Linux root);
  // the prefix's own C: drive is where a folder can be picked from a test.
  wchar_t windows[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  TempFolder folder(std::filesystem::path(windows).root_path() / L"users" / L"Public");
  folder.MakeFolder(L"挑选");
  const std::wstring chosen = (folder.path() / L"挑选").wstring();
  ChooseWith(chosen, IDOK);
  EXPECT_TRUE(Holds(seen, Wide("请您选择需要清理的目录!"))) << "the dialog's title is missing";
  EXPECT_TRUE(Holds(seen, chosen)) << "the selection is not the dialog's status text";
  const std::wstring box = chosen + L"\\";
  EXPECT_TRUE(PumpUntil(view, [&] { return TextOf(view.Widget(输入_清理目录)) == box; }))
      << "the folder box shows " << TextOf(view.Widget(输入_清理目录));
  EXPECT_EQ(program.window().ReadText(输入_清理目录), win32::TextFromWide(box));
}

TEST_F(Win32FolderDialogTest, CancellingLeavesTheBoxAsItWas) {
  program.window().WriteText(输入_清理目录, "C:\\keep\\");
  ChooseWith(L"", IDCANCEL);
  EXPECT_EQ(program.window().ReadText(输入_清理目录), "C:\\keep\\");
  // The click has returned, so whatever the cancel wrote is in the model; a change written
  // after it reaches the view in the same refresh or a later one.
  program.window().WriteText(结果_已经删除, "7");
  ASSERT_TRUE(PumpUntil(view, [&] { return TextOf(view.Widget(结果_已经删除)) == L"7"; }));
  EXPECT_EQ(TextOf(view.Widget(输入_清理目录)), L"C:\\keep\\");
}

}  // namespace
}  // namespace sweep

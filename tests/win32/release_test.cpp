// The exe from the release archive, started as a user starts it, with nothing beside it
// but the read-me: its window comes up with its caption, and Esc closes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "window_fixture.h"

namespace sweep::testing {
namespace {

struct Search {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK FindVisibleWindowOf(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != search->process || !IsWindowVisible(hwnd)) return TRUE;
  search->found = hwnd;
  return FALSE;
}

TEST(ReleaseArchive, TheExeFromTheArchiveOpensItsWindowAndEscClosesIt) {
  const wchar_t* exe = _wgetenv(L"FOLDERSWEEP_RELEASE_EXE");
  if (!exe || !*exe) GTEST_SKIP() << "FOLDERSWEEP_RELEASE_EXE names no exe; scripts/test-windows.sh sets it";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::wstring commandLine = L"\"" + std::wstring(exe) + L"\"";
  ASSERT_TRUE(CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &started))
      << "error " << GetLastError();

  Search search{started.dwProcessId};
  WaitForInputIdle(started.hProcess, 30000);
  for (int waited = 0; !search.found && waited < 30000; waited += 50) {
    EnumWindows(FindVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(50);
  }
  if (!search.found) TerminateProcess(started.hProcess, 1);
  ASSERT_NE(search.found, nullptr) << "no window in 30 s";
  EXPECT_EQ(TextOf(search.found), Wide("目录清扫"));
  RECT outer{};
  GetWindowRect(search.found, &outer);
  EXPECT_EQ(outer.right - outer.left, 476);
  EXPECT_EQ(outer.bottom - outer.top, 324);

  // Esc, where the keyboard is: the folder box has the focus once the window has opened
  // (it is visible a moment before).
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  for (int waited = 0; waited < 30000; waited += 20) {
    if (GetGUIThreadInfo(started.dwThreadId, &gui) && gui.hwndFocus) break;
    Sleep(20);
  }
  if (!gui.hwndFocus) TerminateProcess(started.hProcess, 1);
  ASSERT_NE(gui.hwndFocus, nullptr);
  PostMessageW(gui.hwndFocus, WM_KEYDOWN, VK_ESCAPE, 0);
  const bool ended = WaitForSingleObject(started.hProcess, 30000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(started.hProcess, 1);
  EXPECT_TRUE(ended) << "Esc did not close the window";
  DWORD code = 1;
  GetExitCodeProcess(started.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

}  // namespace
}  // namespace sweep::testing

// The exe as users get it, started as they start it: unpacked from the release archive
// with nothing beside it but the read-me, and installed by the MSI, from its Start menu
// shortcut. Its window comes up with its caption, and Esc closes it.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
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

// The started program's window comes up as the program's, and Esc, where the keyboard
// is, closes it with status 0. Takes the process handle over.
void ExpectWindowThatEscCloses(HANDLE process) {
  Search search{GetProcessId(process)};
  WaitForInputIdle(process, 30000);
  for (int waited = 0; !search.found && waited < 30000; waited += 50) {
    EnumWindows(FindVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(50);
  }
  if (!search.found) TerminateProcess(process, 1);
  ASSERT_NE(search.found, nullptr) << "no window in 30 s";
  EXPECT_EQ(TextOf(search.found), Wide("目录清扫"));
  RECT outer{};
  GetWindowRect(search.found, &outer);
  EXPECT_EQ(outer.right - outer.left, 476);
  EXPECT_EQ(outer.bottom - outer.top, 324);

  // The folder box has the focus once the window has opened (it is visible a moment before).
  const DWORD thread = GetWindowThreadProcessId(search.found, nullptr);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  for (int waited = 0; waited < 30000; waited += 20) {
    if (GetGUIThreadInfo(thread, &gui) && gui.hwndFocus) break;
    Sleep(20);
  }
  if (!gui.hwndFocus) TerminateProcess(process, 1);
  ASSERT_NE(gui.hwndFocus, nullptr);
  PostMessageW(gui.hwndFocus, WM_KEYDOWN, VK_ESCAPE, 0);
  const bool ended = WaitForSingleObject(process, 30000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process, 1);
  EXPECT_TRUE(ended) << "Esc did not close the window";
  DWORD code = 1;
  GetExitCodeProcess(process, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(process);
}

bool SamePath(std::wstring a, std::wstring b) {
  for (auto* s : {&a, &b})
    for (wchar_t& c : *s) c = static_cast<wchar_t>(std::towlower(c));
  return a == b;
}

std::wstring ImageOf(HANDLE process) {
  wchar_t image[MAX_PATH] = L"";
  DWORD size = MAX_PATH;
  if (!QueryFullProcessImageNameW(process, 0, image, &size)) return {};
  return image;
}

struct ImageSearch {
  const wchar_t* exe;
  HANDLE found = nullptr;
};

BOOL CALLBACK FindWindowOfImage(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<ImageSearch*>(lParam);
  DWORD id = 0;
  GetWindowThreadProcessId(hwnd, &id);
  if (!IsWindowVisible(hwnd) || id == GetCurrentProcessId()) return TRUE;
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, id);
  if (!process) return TRUE;
  if (!SamePath(ImageOf(process), search->exe)) {
    CloseHandle(process);
    return TRUE;
  }
  search->found = process;
  return FALSE;
}

// A process of that image with a visible window, or nullptr.
HANDLE ProcessShowingAWindowOf(const wchar_t* exe) {
  ImageSearch search{exe};
  EnumWindows(FindWindowOfImage, reinterpret_cast<LPARAM>(&search));
  return search.found;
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
  CloseHandle(started.hThread);
  ExpectWindowThatEscCloses(started.hProcess);
}

// The installer's own test (scripts/test-windows.sh) runs this between installing the
// MSI and removing it, naming the exe where it must be.
TEST(Installed, TheStartMenuShortcutStartsTheInstalledExe) {
  const wchar_t* exe = _wgetenv(L"FOLDERSWEEP_INSTALLED_EXE");
  if (!exe || !*exe) GTEST_SKIP() << "FOLDERSWEEP_INSTALLED_EXE names no exe; scripts/test-windows.sh sets it";
  wchar_t programs[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs), S_OK);
  const std::wstring shortcut = std::wstring(programs) + L"\\FolderSweep.lnk";
  ASSERT_NE(GetFileAttributesW(shortcut.c_str()), INVALID_FILE_ATTRIBUTES) << "no shortcut in the Start menu";

  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  IShellLinkW* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  IPersistFile* file = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  ASSERT_EQ(file->Load(shortcut.c_str(), STGM_READ), S_OK);
  wchar_t target[MAX_PATH] = L"", folder[MAX_PATH] = L"", icon[MAX_PATH] = L"";
  int iconIndex = -1;
  EXPECT_EQ(link->GetPath(target, MAX_PATH, nullptr, 0), S_OK);
  EXPECT_TRUE(SamePath(target, exe)) << "the shortcut starts " << ::testing::PrintToString(std::wstring(target));
  link->GetWorkingDirectory(folder, MAX_PATH);
  const std::wstring exeFolder = std::wstring(exe).substr(0, std::wstring(exe).rfind(L'\\'));
  EXPECT_TRUE(SamePath(folder, exeFolder) || SamePath(folder, exeFolder + L"\\"));
  // The icon is the program's, kept by Windows Installer with the product.
  EXPECT_EQ(link->GetIconLocation(icon, MAX_PATH, &iconIndex), S_OK);
  HICON loaded = static_cast<HICON>(LoadImageW(nullptr, icon, IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
  EXPECT_NE(loaded, nullptr) << "no icon at " << ::testing::PrintToString(std::wstring(icon));
  if (loaded) DestroyIcon(loaded);
  file->Release();
  link->Release();
  CoUninitialize();

  // Started as the Start menu starts it: the shell opens the shortcut. Wine's shell starts
  // the target from a process of its own and hands back none, so the program is found by
  // its image among the processes that show a window.
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_NOCLOSEPROCESS;
  execute.lpVerb = L"open";
  execute.lpFile = shortcut.c_str();
  execute.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteExW(&execute)) << "error " << GetLastError();
  HANDLE process = execute.hProcess;
  for (int waited = 0; !process && waited < 30000; waited += 50) {
    process = ProcessShowingAWindowOf(exe);
    if (!process) Sleep(50);
  }
  ASSERT_NE(process, nullptr) << "the shortcut started no window of the installed exe in 30 s";
  EXPECT_TRUE(SamePath(ImageOf(process), exe)) << "started " << ::testing::PrintToString(ImageOf(process));
  ExpectWindowThatEscCloses(process);
}

}  // namespace
}  // namespace sweep::testing

// The program unzipped into a folder where someone planted DLLs (Downloads, in practice):
// none of them may run. Each planted DLL leaves a mark when it is loaded
// (planted_mark_dll.cpp); Wine is told to prefer a DLL found on the search path over its
// own for those names, as Windows does for every DLL that is not one of its known DLLs.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "window_fixture.h"

namespace sweep::testing {
namespace {

namespace fs = std::filesystem;

// The DLLs to plant: every name that WINEDLLOVERRIDES tells Wine to take from the search
// path first ("uxtheme,comctl32=n,b"), which scripts/test-windows.sh sets for all tests.
// uxtheme.dll: the program drew with it and imported it; the folder dialog asks for it by
// name while it opens, as it asks for comctl32.dll (seen with WINEDEBUG=+module).
std::vector<std::wstring> NamesToPlant() {
  std::vector<std::wstring> names;
  const wchar_t* overrides = _wgetenv(L"WINEDLLOVERRIDES");
  std::wstring rest = overrides ? overrides : L"";
  while (!rest.empty()) {
    const std::size_t end = rest.find(L';');
    const std::wstring entry = rest.substr(0, end);
    rest = end == std::wstring::npos ? L"" : rest.substr(end + 1);
    const std::size_t equals = entry.find(L'=');
    if (equals == std::wstring::npos || entry.compare(equals + 1, 1, L"n") != 0) continue;
    std::wstring list = entry.substr(0, equals);
    for (std::size_t at = 0; at <= list.size();) {
      const std::size_t comma = std::min(list.find(L',', at), list.size());
      if (comma > at) names.push_back(list.substr(at, comma - at));
      at = comma + 1;
    }
  }
  return names;
}

fs::path BesideTests(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, length)).parent_path() / name;
}

// The program to try: the one built beside the tests, or the one FOLDERSWEEP_EXE_UNDER_TEST
// names (an older build, say).
fs::path ExeUnderTest() {
  const wchar_t* named = _wgetenv(L"FOLDERSWEEP_EXE_UNDER_TEST");
  return named && *named ? fs::path(named) : BesideTests(L"foldersweep.exe");
}

struct Search {
  DWORD process;
  const wchar_t* className;  // nullptr: any
  HWND found = nullptr;
};

BOOL CALLBACK FindWindowOf(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  wchar_t className[64] = L"";
  GetClassNameW(hwnd, className, 64);
  if (process != search->process || !IsWindowVisible(hwnd) ||
      (search->className && std::wstring(className) != search->className))
    return TRUE;
  search->found = hwnd;
  return FALSE;
}

// Waits for the process's visible top-level window of that class to come up; nullptr when
// the process ends first or the time is up.
HWND WaitForWindow(const PROCESS_INFORMATION& process, const wchar_t* className, int milliseconds = 30000) {
  Search search{process.dwProcessId, className};
  for (int waited = 0; waited < milliseconds; waited += 20) {
    EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

// The first window under parent, at any depth, that matches.
template <typename Match>
HWND Descendant(HWND parent, const Match& match) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (match(child)) return child;
    if (HWND found = Descendant(child, match)) return found;
  }
  return nullptr;
}

HWND ChildWithText(HWND parent, const std::wstring& text) {
  return Descendant(parent, [&](HWND hwnd) { return TextOf(hwnd) == text; });
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
  return Descendant(parent, [&](HWND hwnd) {
    wchar_t name[64] = L"";
    GetClassNameW(hwnd, name, 64);
    return CompareStringOrdinal(name, -1, className, -1, TRUE) == CSTR_EQUAL;
  });
}

class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    if (const wchar_t* old = _wgetenv(name)) old_ = old, had_ = true;
    SetEnvironmentVariableW(name, value.c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }

 private:
  const wchar_t* name_;
  std::wstring old_;
  bool had_ = false;
};

// Opens the folder dialog, waits for its tree, cancels it and closes the window, as a
// user would; what went wrong, or "" when all of it happened. The process has ended when
// this returns.
std::string UseAsAUserWould(const PROCESS_INFORMATION& started) {
  auto stop = [&](const char* what) {
    TerminateProcess(started.hProcess, 1);
    WaitForSingleObject(started.hProcess, 10000);
    return std::string(what);
  };
  const HWND window = WaitForWindow(started, L"FolderSweepMainWindow");
  if (!window) return stop("the program's window did not come up");
  const HWND choose = ChildWithText(window, Wide("选择目录"));
  if (!choose) return stop("no button 选择目录");
  PostMessageW(choose, BM_CLICK, 0, 0);
  const HWND dialog = WaitForWindow(started, L"#32770");
  if (!dialog) return stop("the folder dialog did not open");
  const HWND tree = ChildOfClass(dialog, WC_TREEVIEWW);
  if (!tree) return stop("the folder dialog has no tree");
  for (int waited = 0; SendMessageW(tree, TVM_GETCOUNT, 0, 0) == 0 && waited < 10000; waited += 20) Sleep(20);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  for (int waited = 0; IsWindow(dialog) && waited < 10000; waited += 20) Sleep(20);
  if (IsWindow(dialog)) return stop("the folder dialog did not close");
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(started.hProcess, 30000) != WAIT_OBJECT_0) return stop("the window did not close");
  return "";
}

TEST(PlantedDlls, NoDllBesideTheProgramRunsWhileItStartsBrowsesAndCloses) {
  TempFolder root;
  const fs::path downloads = root.path() / L"Downloads";
  const fs::path marks = root.path() / L"marks";
  fs::create_directory(downloads);
  fs::create_directory(marks);
  const fs::path exe = downloads / L"foldersweep.exe";
  ASSERT_TRUE(CopyFileW(ExeUnderTest().c_str(), exe.c_str(), FALSE)) << ExeUnderTest();
  // Wine reads the overrides when a process starts, from its Linux environment: they
  // cannot be set here for the program alone.
  const std::vector<std::wstring> planted = NamesToPlant();
  ASSERT_FALSE(planted.empty()) << "WINEDLLOVERRIDES names no DLL to plant; run through scripts/test-windows.sh";
  for (const std::wstring& name : planted)
    ASSERT_TRUE(CopyFileW(BesideTests(L"planted_mark.dll").c_str(), (downloads / (name + L".dll")).c_str(), FALSE));

  // Started as a double click in Explorer starts it: in its own folder.
  PROCESS_INFORMATION started{};
  {
    ScopedVariable markFolder(L"FOLDERSWEEP_PLANT_MARKS", marks.wstring());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               downloads.c_str(), &startup, &started))
        << "error " << GetLastError();
  }
  const std::string failure = UseAsAUserWould(started);
  DWORD code = 1;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);

  std::string loaded;  // each planted DLL that was loaded left "NAME.dll.loaded"
  for (const auto& mark : fs::directory_iterator(marks)) loaded += mark.path().stem().string() + " ";
  EXPECT_EQ(loaded, "") << "planted DLLs ran inside the program";
  EXPECT_EQ(failure, "");
  EXPECT_EQ(code, 0u) << "the program's exit status";
}

}  // namespace
}  // namespace sweep::testing

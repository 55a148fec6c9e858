// foldersweep.com, the console companion of foldersweep.exe. Typed as "foldersweep" in a
// console (cmd and PowerShell look for .com before .exe), it runs the command line as a
// console program: its output goes to that console, or to where it is redirected, and
// the prompt comes back only when it ends. A window program cannot do that: the console
// gives the prompt back as soon as one starts. With no arguments it starts the window,
// foldersweep.exe beside it, and returns at once.
#include <windows.h>

#include <string>
#include <vector>

#include "ui/win32/command_line_win32.h"
#include "ui/win32/system_library_win32.h"

namespace {

// foldersweep.exe in this program's folder, started with no arguments.
bool StartWindow() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return false;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t dot = path.find_last_of(L'.');
  if (dot == std::wstring::npos || path.find(L'\\', dot) != std::wstring::npos) return false;
  path = path.substr(0, dot) + L".exe";
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

int wmain() {
  sweep::win32::LoadDllsFromSystemFolderOnly();
  const std::vector<std::wstring> arguments = sweep::win32::ProgramArguments();
  const sweep::CommandLine command = sweep::win32::ParseProgramArguments(arguments);
  if (command.action == sweep::CommandLine::Action::Window) return StartWindow() ? 0 : 1;
  return sweep::win32::RunCommandLine(command, arguments, false);
}

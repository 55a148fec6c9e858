// Start-up of the Windows program: where DLLs may come from; a command line that is not
// the window goes to its run; otherwise OLE, the current folder, the program, its window
// and the message loop, then the exit step.
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "ui/win32/command_line_win32.h"
#include "ui/win32/folder_dialog_win32.h"
#include "ui/win32/main_view_win32.h"
#include "ui/win32/open_address_win32.h"
#include "ui/win32/system_library_win32.h"

namespace {

// The folder that holds the program file becomes the current folder.
void EnterProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos) SetCurrentDirectoryW(path.substr(0, slash + 1).c_str());
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  // Before anything can load a DLL: OLE and the shell's folder dialog load theirs later,
  // and the program's folder is about to become the current one.
  sweep::win32::LoadDllsFromSystemFolderOnly();
  // With no arguments, the window, as it always was.
  const std::vector<std::wstring> arguments = sweep::win32::ProgramArguments();
  if (!arguments.empty()) {
    const sweep::CommandLine command = sweep::win32::ParseProgramArguments(arguments);
    if (command.action != sweep::CommandLine::Action::Window)
      return sweep::win32::RunCommandLine(command, arguments, true);
  }
  // The shell's new-style folder dialog needs OLE on this thread.
  const HRESULT ole = OleInitialize(nullptr);
  EnterProgramFolder();
  {
    sweep::Program program(std::make_unique<sweep::win32::ShellFolderDialog>(),
                           sweep::win32::OpenInBrowser);
    sweep::win32::MainView view(program.window(), program);
    if (view.Create(showCommand)) {
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) view.Dispatch(message);
    }
  }
  sweep::ExitStep();
  if (SUCCEEDED(ole)) OleUninitialize();
  return 0;
}

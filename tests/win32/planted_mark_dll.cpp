// A DLL that someone plants beside the program, under the name of a DLL the program or
// the shell's dialogs might load: when it is loaded it leaves a mark, a file named after
// itself in the folder that FOLDERSWEEP_PLANT_MARKS names. The test copies it under each
// name it plants.
#include <windows.h>

#include <string>

namespace {

void LeaveMark(HMODULE self) {
  wchar_t folder[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"FOLDERSWEEP_PLANT_MARKS", folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  wchar_t path[MAX_PATH];
  const DWORD pathLength = GetModuleFileNameW(self, path, MAX_PATH);
  if (pathLength == 0 || pathLength >= MAX_PATH) return;
  const std::wstring own(path, pathLength);
  const std::wstring mark = std::wstring(folder, length) + L"\\" + own.substr(own.find_last_of(L'\\') + 1) + L".loaded";
  HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, path, pathLength * sizeof(wchar_t), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

// It leaves its mark and refuses to stay: a program that imports it fails to start, and
// a LoadLibrary of it fails, at once, rather than running on without the real DLL.
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  LeaveMark(self);
  return FALSE;
}

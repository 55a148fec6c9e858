#include "ui/win32/system_library_win32.h"

#include <string>

namespace sweep::win32 {

void LoadDllsFromSystemFolderOnly() {
  using Fn = BOOL(WINAPI*)(DWORD);
  const auto setDefaultDllDirectories = reinterpret_cast<Fn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (!setDefaultDllDirectories || !setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
    SetDllDirectoryW(L"");
  // The common controls load uxtheme.dll by its bare name when they first draw, and not
  // every loader takes the default folders into account for that (Wine's does not): once
  // loaded from the system folder, the bare name finds that one.
  SystemLibrary(L"uxtheme.dll");
}

HMODULE SystemLibrary(const wchar_t* name) {
  HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Windows 7 without its update does not know the flag: a full path searches nowhere.
  if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    module = LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
  }
  return module;
}

namespace {

template <typename Fn>
void Resolve(HMODULE module, const char* name, Fn& entry) {
  entry = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

const CommonControls& LoadCommonControls() {
  static const CommonControls controls = [] {
    CommonControls c;
    // By its bare name, so that the manifest's activation context picks version 6; with
    // the default folders set, nothing else is searched but the system folder.
    HMODULE module = LoadLibraryW(L"comctl32.dll");
    if (!module) return c;
    Resolve(module, "InitCommonControlsEx", c.InitCommonControlsEx);
    Resolve(module, "SetWindowSubclass", c.SetWindowSubclass);
    Resolve(module, "RemoveWindowSubclass", c.RemoveWindowSubclass);
    Resolve(module, "DefSubclassProc", c.DefSubclassProc);
    c.loaded = c.InitCommonControlsEx && c.SetWindowSubclass && c.RemoveWindowSubclass && c.DefSubclassProc;
    return c;
  }();
  return controls;
}

}  // namespace sweep::win32

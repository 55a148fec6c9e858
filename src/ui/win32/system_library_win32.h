// DLLs that Windows does not always take from its own folder, loaded from there and from
// nowhere else: the program is unzipped anywhere, Downloads included, and a DLL of the
// same name beside it must never run.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace sweep::win32 {

// The first thing the program does: every DLL loaded from here on, by the program or by
// the shell's dialogs, comes from the system folder, never from the program's folder or
// the current one. Where Windows lacks the call (Windows 7 without its update) the
// current folder at least leaves the search.
void LoadDllsFromSystemFolderOnly();

// The DLL of that name (say L"uxtheme.dll") from the system folder, or nullptr. Loaded on
// the first call and kept for the life of the process.
HMODULE SystemLibrary(const wchar_t* name);

// The common controls 6, from the side-by-side store as the manifest asks. They are not
// imported: the loader would load them before the program's first line runs, and they
// load uxtheme.dll by its bare name as they start.
struct CommonControls {
  decltype(&::InitCommonControlsEx) InitCommonControlsEx = nullptr;
  decltype(&::SetWindowSubclass) SetWindowSubclass = nullptr;
  decltype(&::RemoveWindowSubclass) RemoveWindowSubclass = nullptr;
  decltype(&::DefSubclassProc) DefSubclassProc = nullptr;
  bool loaded = false;  // every entry is there
};
// Loaded on the first call; every later call gives the same.
const CommonControls& LoadCommonControls();

}  // namespace sweep::win32

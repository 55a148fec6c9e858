// The name a screen reader reads for a control that shows no caption of its own.
#pragma once

#include <windows.h>

#include <string>

namespace sweep::win32 {

// From now on the control answers a screen reader (WM_GETOBJECT for its client area) with
// the system's own accessible object for it, with `name` as its name; a figure's value is
// its text. The system's rules would otherwise name a label by its own text (the count
// would be read as "0") and take other controls' names from whatever window stands before
// them. Call once per control, after the common controls are loaded.
void NameForScreenReaders(HWND control, std::wstring name, bool valueIsText);

}  // namespace sweep::win32

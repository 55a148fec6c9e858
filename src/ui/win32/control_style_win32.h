// How each control of the table is made as a Win32 control: its id, its window class and
// styles, and the classic look of the progress bar.
#pragma once

#include <windows.h>

#include "window/control_table.h"

namespace sweep::win32 {

// Control ids start clear of IDOK and IDCANCEL, which the dialog keys send.
inline constexpr int kFirstControlId = 100;
constexpr int ControlId(Control c) { return kFirstControlId + Index(c); }
constexpr bool IsControlId(int id) { return id >= kFirstControlId && id < kFirstControlId + kControlCount; }
constexpr Control ControlOf(int id) { return static_cast<Control>(id - kFirstControlId); }

struct ClassStyle {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

// The window class and styles of a control of that kind.
ClassStyle StyleOf(const ControlDef& def);

// Gives the control the classic look: common controls 6 draw a smooth themed progress bar,
// and a blank theme keeps the classic segmented one.
void SetClassicTheme(HWND hwnd);

}  // namespace sweep::win32

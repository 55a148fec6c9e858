// The DPI the window is laid out for. Every position, size, column width and the font
// scale by DPI/96, so the window is the same at every DPI.
#pragma once

#include <windows.h>

namespace sweep::win32 {

// The DPI of the system, and of a window; both functions came with Windows 10, so older
// systems are asked the way they know.
int SystemDpi();
int WindowDpi(HWND hwnd);

}  // namespace sweep::win32

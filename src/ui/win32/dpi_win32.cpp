/*
 * Each user32 function is looked up by name once per process and used when present. Otherwise the
 * system DPI comes from the screen's vertical logical pixels per inch, and a window's DPI falls
 * back to the system DPI.
 */
#include "ui/win32/dpi_win32.h"

namespace sweep::win32 {

int SystemDpi() {
  using Fn = UINT(WINAPI*)();
  static const auto getDpiForSystem = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
  if (getDpiForSystem) return static_cast<int>(getDpiForSystem());
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

int WindowDpi(HWND hwnd) {
  using Fn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  // GetDpiForWindow gives 0 for a handle it cannot use, which also falls back to the system DPI.
  const int dpi = getDpiForWindow ? static_cast<int>(getDpiForWindow(hwnd)) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

}  // namespace sweep::win32

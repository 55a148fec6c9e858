#include "ui/win32/open_address_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/text_win32.h"

namespace sweep::win32 {

void OpenInBrowser(const Text& address) {
  // On purpose, as the program always has: an open Internet Explorer window, if there is
  // one, owns whatever the shell shows for the address.
  HWND owner = FindWindowW(nullptr, L"Microsoft Internet Explorer");
  ShellExecuteW(owner, L"open", WideFromText(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace sweep::win32

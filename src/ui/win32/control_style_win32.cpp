#include "ui/win32/control_style_win32.h"

#include <commctrl.h>

#include "ui/win32/system_library_win32.h"

namespace sweep::win32 {

// UxTheme is not one of the DLLs Windows always takes from its own folder, so it is not
// imported but loaded from there when the bar is made.
void SetClassicTheme(HWND hwnd) {
  using Fn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  static const auto setWindowTheme = [] {
    HMODULE uxtheme = SystemLibrary(L"uxtheme.dll");
    return uxtheme ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "SetWindowTheme")))
                   : nullptr;
  }();
  if (setWindowTheme) setWindowTheme(hwnd, L" ", L" ");
}

ClassStyle StyleOf(const ControlDef& def) {
  switch (def.kind) {
    case ControlKind::GroupBox:
      // The group box is the parent of its controls: Tab goes into it, and its two radio
      // buttons form a group of their own.
      return {L"BUTTON", BS_GROUPBOX, WS_EX_CONTROLPARENT};
    case ControlKind::Label:
      return {L"STATIC",
              static_cast<DWORD>((def.figure ? SS_RIGHT : SS_LEFT) | SS_CENTERIMAGE | SS_NOPREFIX), 0};
    case ControlKind::Edit:
      return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::PushButton:
      return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::RadioButton:
      // Not an auto radio button: the model keeps each group exclusive.
      return {L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, 0};
    case ControlKind::CheckBox:
      return {L"BUTTON", BS_CHECKBOX | WS_TABSTOP, 0};
    case ControlKind::List:
      return {WC_LISTVIEWW,
              LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case ControlKind::ProgressBar:
      return {PROGRESS_CLASSW, 0, 0};
  }
  return {L"STATIC", 0, 0};
}

}  // namespace sweep::win32

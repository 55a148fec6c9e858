/*
 * Converts between the program's GBK texts, UTF-8 and the UTF-16 the system takes, and optionally
 * reports whether a conversion lost characters. Each conversion calls the system twice: once to
 * measure the output, then again to fill a buffer of that size. The platform functions route UTF-8
 * and native names through UTF-16 to GBK, so a native name equals a text only when its GBK form
 * does.
 */
#include "platform/win32/text_win32.h"

#include <windows.h>

#include "platform/platform.h"
#include "text/escaped_name.h"

namespace sweep::win32 {

namespace {

// The first pass uses MB_ERR_INVALID_CHARS, which returns 0 on any invalid sequence. In that case
// `exact` is cleared and the text is measured and converted again without the flag, so bad bytes
// are replaced instead of failing the whole text.
std::wstring ToWide(unsigned codePage, std::string_view text, bool* exact) {
  if (exact) *exact = true;
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  DWORD flags = MB_ERR_INVALID_CHARS;
  if (length == 0) {
    if (exact) *exact = false;
    flags = 0;
    length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring WideFromText(std::string_view text, bool* exact) { return ToWide(kGbk, text, exact); }

std::wstring WideFromUtf8(std::string_view utf8) { return ToWide(CP_UTF8, utf8, nullptr); }

Text TextFromWide(std::wstring_view wide, bool* exact) {
  if (exact) *exact = true;
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                         "?", &usedDefault);
  Text text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, text.data(), length, "?",
                      &usedDefault);
  // usedDefault is set when any character became the "?" default, so the text no longer converts
  // back to the same name.
  if (exact && usedDefault) *exact = false;
  return text;
}

}  // namespace sweep::win32

namespace sweep::platform {

Text TextFromUtf8(std::string_view utf8) { return win32::TextFromWide(win32::WideFromUtf8(utf8)); }

Text TextFromNative(const NativeName& name) { return win32::TextFromWide(name); }

std::string EscapedNative(const NativeName& name) {
  // wchar_t is UTF-16 on Windows.
  return EscapedName(std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), name.size()));
}

bool NativeIsText(const NativeName& name, const Text& text) { return TextFromNative(name) == text; }

}  // namespace sweep::platform

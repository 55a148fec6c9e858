// The Windows program's texts are GBK (code page 936) whatever the system's locale; the
// system is called with UTF-16. These convert at that boundary.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace sweep::win32 {

inline constexpr unsigned kGbk = 936;

// GBK to UTF-16. A byte sequence that is not GBK becomes U+FFFD in the result, and
// `exact` (when given) is set to false.
std::wstring WideFromText(std::string_view text, bool* exact = nullptr);

// UTF-16 to GBK, with no best-fit mapping: a character GBK cannot hold becomes "?", and
// `exact` (when given) is set to false. "?" cannot stand in a Windows file name, so such
// a text can never name another file.
Text TextFromWide(std::wstring_view wide, bool* exact = nullptr);

std::wstring WideFromUtf8(std::string_view utf8);

}  // namespace sweep::win32

// The two code pages under short names, and each one's name for a failure's message.
#pragma once

#include "text/code_page.h"

namespace sweep::testing {

inline constexpr CodePage kGbk = CodePage::Gbk;
inline constexpr CodePage kUtf8 = CodePage::Utf8;

inline const char* PageName(CodePage cp) { return cp == kGbk ? "GBK" : "UTF-8"; }

}  // namespace sweep::testing

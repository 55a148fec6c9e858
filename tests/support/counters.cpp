/*
 * Helpers that count for the tests: the entries directly in a folder, the deleted count parsed
 * from the window's label, and a conversion of Text to UTF-8 that goes through wide characters on
 * Windows and passes the text through elsewhere.
 */
#include "support/counters.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/win32/text_win32.h"
#endif

namespace sweep::testing {

long FilesIn(const std::filesystem::path& folder) {
  return static_cast<long>(std::distance(std::filesystem::directory_iterator(folder),
                                         std::filesystem::directory_iterator()));
}

int DeletedCount(const MainWindow& window) { return TextToInteger(window.ReadText(Control::结果_已经删除)); }

std::string Utf8(const Text& text) {
#if defined(_WIN32)
  const std::wstring wide = win32::WideFromText(text);
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // The first call only measures the UTF-8 length and sizes the string; the second fills it.
  std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  return utf8;
#else
  return text;
#endif
}

}  // namespace sweep::testing

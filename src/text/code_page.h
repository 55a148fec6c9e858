// Texts as the window holds them, and their characters.
//
// A Text is a byte string in the program's code page: GBK (Windows code page 936) in the
// Windows program, UTF-8 in the Linux program. Searching and upper-casing step over a
// character whole, so the trail byte of a GBK character is never taken for a "." or a
// letter; cuts by byte count do not, and may split a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sweep {

using Text = std::string;

enum class CodePage { Gbk, Utf8 };

// The code page of the program being built.
constexpr CodePage ProgramCodePage() {
#if defined(FOLDERSWEEP_CODEPAGE_GBK)
  return CodePage::Gbk;
#else
  return CodePage::Utf8;
#endif
}

// Number of bytes of the character that starts at text[pos] (pos < text.size()).
// GBK: a byte of 0x80 or above takes the next byte with it (when there is one).
// UTF-8: the length of a valid sequence; one byte for a byte that starts none.
std::size_t CharLength(std::string_view text, std::size_t pos, CodePage cp);

// Whether `upper` is `text` upper-cased: the bytes a to z as A to Z, stepping over
// multi-byte characters whole, so the trail byte of a GBK character is never changed.
bool UpperCaseEquals(std::string_view text, std::string_view upper, CodePage cp);

// The marker that stands for "no suffix": the character 无 in the given code page.
std::string_view NoSuffixMarker(CodePage cp);

// The suffix of a file name: the text after the last "." (empty when the name ends in
// "."), or NoSuffixMarker when the name has no ".". The "." is searched character by
// character, so a byte hidden inside a multi-byte character is never taken for it. A view
// into the name, or of the marker.
std::string_view SuffixView(std::string_view name, CodePage cp);

// The last three bytes of a name (the whole name when it is shorter): bytes, not
// characters, so a double-byte character cut in two keeps only its second byte.
Text LastThreeBytes(std::string_view name);

// Full-width forms of the ASCII characters become ASCII, the ideographic space a blank.
Text MapFullWidth(std::string_view text, CodePage cp);

}  // namespace sweep

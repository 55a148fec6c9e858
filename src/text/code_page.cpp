#include "text/code_page.h"

#include <algorithm>

namespace sweep {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// a to z as A to Z; every other byte as it is.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::size_t CharLength(std::string_view text, std::size_t pos, CodePage cp) {
  const std::size_t left = text.size() - pos;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (cp == CodePage::Gbk) return lead >= 0x80 && left >= 2 ? 2 : 1;

  // UTF-8: the second byte's range also rules out overlong forms, surrogates and values
  // above U+10FFFF.
  std::size_t length = 1;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  if (left < length || byte(1) < low || byte(1) > high) return 1;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(byte(i))) return 1;
  return length;
}

std::string_view NoSuffixMarker(CodePage cp) {
  return cp == CodePage::Gbk ? std::string_view("\xCE\xDE") : std::string_view("\xE6\x97\xA0");
}

bool UpperCaseEquals(std::string_view text, std::string_view upper, CodePage cp) {
  if (text.size() != upper.size()) return false;
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  // Against a text all of ASCII, as the type suffixes are: a byte of 0x80 or above keeps
  // its value in either code page and so cannot match, and the other bytes are characters
  // of their own.
  if (std::all_of(upper.begin(), upper.end(), ascii)) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (!ascii(c) || UpperAscii(c) != upper[i]) return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLength(text, i, cp);
    if (length == 1) {
      if (UpperAscii(text[i]) != upper[i]) return false;
    } else if (text.substr(i, length) != upper.substr(i, length)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string_view SuffixView(std::string_view name, CodePage cp) {
  // In UTF-8 the byte of "." is never part of another character; in GBK it can be the
  // second byte of one, so the name is walked character by character.
  std::size_t dot = cp == CodePage::Utf8 ? name.rfind('.') : std::string_view::npos;
  for (std::size_t i = 0; cp == CodePage::Gbk && i < name.size(); i += CharLength(name, i, cp))
    if (name[i] == '.') dot = i;
  if (dot == std::string_view::npos) return NoSuffixMarker(cp);
  return name.substr(dot + 1);
}

Text LastThreeBytes(std::string_view name) {
  // On purpose bytes, not characters: the suffix column has always shown the last three
  // bytes, so a character cut in two shows its second half.
  return Text(name.size() <= 3 ? name : name.substr(name.size() - 3));
}

Text MapFullWidth(std::string_view text, CodePage cp) {
  // Only characters of more than one byte map; a plain ASCII text stays as it is.
  if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return Text(text);
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLength(text, i, cp);
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    char mapped = 0;
    if (cp == CodePage::Gbk && length == 2) {
      const unsigned code = (static_cast<unsigned>(byte(0)) << 8) | byte(1);
      if (code >= 0xA3A1 && code <= 0xA3FE) mapped = static_cast<char>(byte(1) - 0x80);
      else if (code == 0xA1A1) mapped = ' ';
      else if (code == 0xA1AB) mapped = '~';
      else if (code == 0xA1EE || code == 0xA1EF) mapped = '*';
    } else if (cp == CodePage::Utf8 && length == 3) {
      const unsigned code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
      if (code >= 0xFF01 && code <= 0xFF5E) mapped = static_cast<char>(code - 0xFEE0);
      else if (code == 0x3000) mapped = ' ';
    }
    if (mapped != 0) out += mapped;
    else out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace sweep

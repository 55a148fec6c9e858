/*
 * Escapes a file name for one output line, whether the name comes as UTF-8 bytes or as UTF-16
 * units. Both overloads walk one character at a time. Backslashes are doubled, control characters
 * and bytes that start no valid UTF-8 character become hex escapes, and everything else is copied
 * or encoded as UTF-8. AppendEscape writes a fixed count of upper-case hex digits, so every escape
 * has a fixed width.
 */
#include "text/escaped_name.h"

#include "text/code_page.h"

namespace sweep {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscape(std::string& out, char kind, unsigned value, int digits) {
  out += '\\';
  out += kind;
  // Digits run from the highest nibble down: value 0x1B with 2 digits takes shift 4 and then 0,
  // writing "1B".
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

bool IsControl(unsigned code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string EscapedName(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const std::size_t length = CharLength(bytes, at, CodePage::Utf8);
    // A C1 control is U+0080..U+009F, in UTF-8 the lead byte C2 and a second byte below A0.
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) <= 0x9F;
    // CharLength returns 1 for a byte that starts no valid sequence, so a single byte of 0x80 or
    // above is not text and is escaped.
    const bool invalid = length == 1 && lead >= 0x80;
    if (lead == '\\') {
      out += "\\\\";
    } else if (invalid || c1 || (length == 1 && IsControl(lead))) {
      for (std::size_t i = 0; i < length; ++i)
        AppendEscape(out, 'x', static_cast<unsigned char>(bytes[at + i]), 2);
    } else {
      out.append(bytes.substr(at, length));
    }
    at += length;
  }
  return out;
}

std::string EscapedName(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t at = 0; at < units.size(); ++at) {
    const unsigned unit = units[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00 &&
        units[at + 1] <= 0xDFFF) {
      // A high surrogate followed by a low one is a single code point. For example, D83D DE00
      // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four UTF-8 bytes.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[at + 1] - 0xDC00));
      ++at;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendEscape(out, 'u', unit, 4);
    } else if (unit == '\\') {
      out += "\\\\";
    } else if (IsControl(unit)) {
      AppendEscape(out, 'x', unit, 2);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace sweep

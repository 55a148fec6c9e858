// Names as the command line prints them: nothing in a name may act on a terminal or start
// a line, and the printed form reads back to the name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/escaped_name.h"

namespace sweep {
namespace {

// The bytes a printed name stands for, read as a script would read it back; nothing for
// a backslash that starts no escape.
std::optional<std::string> ReadBack(std::string_view printed) {
  std::string bytes;
  for (std::size_t at = 0; at < printed.size(); ++at) {
    if (printed[at] != '\\') {
      bytes += printed[at];
    } else if (printed.substr(at, 2) == "\\\\") {
      bytes += '\\';
      ++at;
    } else if (printed.substr(at, 2) == "\\x" && at + 3 < printed.size()) {
      bytes += static_cast<char>(std::stoi(std::string(printed.substr(at + 2, 2)), nullptr, 16));
      at += 3;
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// No byte that a terminal acts on: C0 controls, DEL, and the C1 controls in UTF-8.
bool Inert(const std::string& printed) {
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const auto b = static_cast<unsigned char>(printed[i]);
    if (b < 0x20 || b == 0x7F) return false;
    if (b == 0xC2 && i + 1 < printed.size() && static_cast<unsigned char>(printed[i + 1]) <= 0x9F) return false;
  }
  return true;
}

TEST(EscapedName, BytesThatActOnATerminalAreEscapedAndReadBack) {
  struct Case {
    std::string name, printed;
  };
  const Case cases[] = {
      {"plain.tmp", "plain.tmp"},
      {"中文.tmp", "中文.tmp"},
      {"emoji \xF0\x9F\x98\x80.tmp", "emoji \xF0\x9F\x98\x80.tmp"},
      {"new\nline.tmp", "new\\x0Aline.tmp"},
      {"cr\rhidden.tmp", "cr\\x0Dhidden.tmp"},
      {"tab\there", "tab\\x09here"},
      {"bell\a", "bell\\x07"},
      {"esc\x1B]0;owned\a\x1B[2J.tmp", "esc\\x1B]0;owned\\x07\\x1B[2J.tmp"},
      {"del\x7F", "del\\x7F"},
      {"csi\xC2\x9B" "2J", "csi\\xC2\\x9B2J"},        // a C1 control, valid UTF-8
      {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},              // the character after the C1 range
      {"bad\xFF.tmp", "bad\\xFF.tmp"},
      {"cut\xE4\xB8.tmp", "cut\\xE4\\xB8.tmp"},        // a character cut short
      {"overlong\xC0\xAF", "overlong\\xC0\\xAF"},
      {"surrogate\xED\xA0\x80", "surrogate\\xED\\xA0\\x80"},
      {"back\\slash", "back\\\\slash"},
      {"looks\\x41escaped", "looks\\\\x41escaped"},  // not to be read back as "A"
      {"-leading-dash", "-leading-dash"},
      {std::string("nul\0inside", 10), "nul\\x00inside"},
  };
  for (const Case& c : cases) {
    const std::string printed = EscapedName(c.name);
    EXPECT_EQ(printed, c.printed);
    EXPECT_TRUE(Inert(printed)) << c.printed;
    EXPECT_EQ(ReadBack(printed), c.name) << c.printed;
  }
}

TEST(EscapedName, Utf16NamesPrintAsUtf8WithTheSameEscapes) {
  struct Case {
    std::u16string name;
    std::string printed;
  };
  const Case cases[] = {
      {u"plain.tmp", "plain.tmp"},
      {u"中文.tmp", "中文.tmp"},
      {u"emoji \U0001F600.tmp", "emoji \xF0\x9F\x98\x80.tmp"},
      {u"esc\x1B[2J\n.tmp", "esc\\x1B[2J\\x0A.tmp"},
      {u"c1\x009B", "c1\\x9B"},
      {u"back\\slash", "back\\\\slash"},
      {std::u16string(u"lone") + char16_t(0xD800) + u".tmp", "lone\\uD800.tmp"},
      {std::u16string(u"late") + char16_t(0xDC01), "late\\uDC01"},
      {std::u16string(u"swapped") + char16_t(0xDC00) + char16_t(0xD800), "swapped\\uDC00\\uD800"},
  };
  for (const Case& c : cases) {
    const std::string printed = EscapedName(c.name);
    EXPECT_EQ(printed, c.printed);
    EXPECT_TRUE(Inert(printed)) << c.printed;
  }
}

}  // namespace
}  // namespace sweep

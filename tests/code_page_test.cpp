// The code pages: characters, upper case, suffixes and full-width forms.
#include <gtest/gtest.h>

#include <string>

#include "support/code_pages.h"
#include "text/text.h"

namespace sweep {
namespace {

using namespace sweep::testing;

TEST(MapFullWidth, MapsOnlyTheListedForms) {
  const struct {
    const char* text;
    CodePage cp;
    const char* mapped;
  } cases[] = {
      {"\xA3\xA1\xA3\xC1\xA3\xFE", kGbk, "!A~"},  // first, a letter, last of the A3 row
      {"\xA1\xA1\xA1\xAB\xA1\xEE\xA1\xEF", kGbk, " ~**"},
      {"\xB0\xA1x\xA3\xA0", kGbk, "\xB0\xA1x\xA3\xA0"},  // 啊 and A3A0 stay
      {"\x81\xA3\xB1", kGbk, "\x81\xA3\xB1"},            // A3 is a trail byte here
      {"\xA3", kGbk, "\xA3"},
      {"\xEF\xBC\x81\xEF\xBC\xA1\xEF\xBD\x9E", kUtf8, "!A~"},  // U+FF01, U+FF21, U+FF5E
      {"\xE3\x80\x80", kUtf8, " "},
      {"\xEF\xBC\x80\xEF\xBD\x9F\xE6\x96\x87", kUtf8, "\xEF\xBC\x80\xEF\xBD\x9F\xE6\x96\x87"},
      {"\xEF\xBC", kUtf8, "\xEF\xBC"},
  };
  for (const auto& c : cases) EXPECT_EQ(MapFullWidth(c.text, c.cp), c.mapped) << c.text;
}

TEST(CharLength, Gbk) {
  const struct {
    std::string_view text;
    std::size_t pos, length;
  } cases[] = {
      {"a", 0, 1},
      {"\xCE\xDE", 0, 2},
      {"\x80\x41", 0, 2},  // any high byte leads
      {"\xCE\xDE\x61", 1, 2},  // asked at a trail byte it still pairs it with the next
      {"a\xCE", 1, 1},         // a lead byte at the very end
  };
  for (const auto& c : cases) EXPECT_EQ(CharLength(c.text, c.pos, kGbk), c.length) << c.text;
}

TEST(CharLength, Utf8) {
  const struct {
    std::string_view text;
    std::size_t pos, length;
  } cases[] = {
      {"a", 0, 1},
      {"\xC3\xA9", 0, 2},
      {"\xE6\x96\x87", 0, 3},
      {"a\xE6\x96\x87", 1, 3},
      {"\xF0\x9F\x98\x80", 0, 4},
      {"\xF4\x8F\xBF\xBF", 0, 4},  // U+10FFFF
      // Bytes that start no valid sequence count as one byte each.
      {"\xE6\x96", 0, 1},
      {"\xC3", 0, 1},
      {"\x80", 0, 1},
      {"\xFF\xBF", 0, 1},
      {"\xE6\x41\x87", 0, 1},
      {"\xE6\x96\x41", 0, 1},
      {"\xF0\x9F\x98", 0, 1},
      {"\xC0\x80", 0, 1},          // overlong
      {"\xE0\x80\xAF", 0, 1},      // overlong
      {"\xED\xA0\x80", 0, 1},      // surrogate
      {"\xF4\x90\x80\x80", 0, 1},  // above U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(CharLength(c.text, c.pos, kUtf8), c.length) << c.text;
}

TEST(UpperCaseEquals, OnlyAsciiLettersOfSingleByteCharacters) {
  const struct {
    const char* text;
    CodePage cp;
    const char* upper;
  } cases[] = {
      {"a.Tmp_mp", kGbk, "A.TMP_MP"},
      {"az`{@[", kUtf8, "AZ`{@["},
      {"\xCE\xDE", kGbk, "\xCE\xDE"},
      {"\x81\x61z", kGbk, "\x81\x61Z"},  // 'a' as a trail byte stays
      {"\x81\x61z", kUtf8, "\x81\x41Z"},  // in UTF-8 the same byte is a letter
      {"\xE6\x96\x87" "a", kUtf8, "\xE6\x96\x87" "A"},
      {"\xC3z", kUtf8, "\xC3Z"},
      {"z\xCE", kGbk, "Z\xCE"},
  };
  for (const auto& c : cases) {
    // Only the text upper-cased matches: not the text itself, nor every byte a to z
    // upper-cased, trail bytes included, nor a longer text.
    std::string naive = c.text;
    for (char& b : naive)
      if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    for (const std::string& candidate : {std::string(c.upper), std::string(c.text), naive, naive + "X"})
      EXPECT_EQ(UpperCaseEquals(c.text, candidate, c.cp), candidate == c.upper) << c.text << " vs " << candidate;
  }
}

TEST(Suffix, TextAfterTheLastPointCharacterByCharacter) {
  const struct {
    const char* name;
    CodePage cp;
    const char* suffix;  // nullptr: no point, so the no-suffix marker
  } cases[] = {
      {"a.tmp", kGbk, "tmp"},
      {"archive.tmp.bak", kUtf8, "bak"},
      {"notes.", kGbk, ""},
      {".hidden", kUtf8, "hidden"},
      {"README", kGbk, nullptr},
      {"README", kUtf8, nullptr},
      {"", kUtf8, nullptr},
      {"x.\xCE\xDE", kGbk, "\xCE\xDE"},
      {"ab\x81.tmp", kGbk, nullptr},  // the point is the trail byte of 0x81 0x2E
      {"ab\x81.tmp", kUtf8, "tmp"},   // a stray byte is one character of its own
      {"a.b\xCE", kGbk, "b\xCE"},     // lead byte at the very end
      {"a\xCE", kGbk, nullptr},
      {"\xE6\x96\x87.tmp", kUtf8, "tmp"},  // 文.tmp
      {"\xE6\x96.tmp", kUtf8, "tmp"},       // a cut-off character does not hide the point
      {"\xCE\xC4.tmp", kGbk, "tmp"},        // 文.tmp in GBK
  };
  for (const auto& c : cases) {
    const Text expected = c.suffix ? Text(c.suffix) : Text(NoSuffixMarker(c.cp));
    EXPECT_EQ(SuffixView(c.name, c.cp), expected) << c.name << " in " << PageName(c.cp);
  }
}

TEST(NoSuffixMarker, IsTheCharacterWuInEachCodePage) {
  EXPECT_EQ(NoSuffixMarker(kGbk), "\xCE\xDE");
  EXPECT_EQ(NoSuffixMarker(kUtf8), "\xE6\x97\xA0");
  EXPECT_TRUE(UpperCaseEquals(NoSuffixMarker(kUtf8), NoSuffixMarker(kUtf8), kUtf8));
}

}  // namespace
}  // namespace sweep

// The character rules of both code pages: CharLength, UpperCaseEquals, SuffixView and
// MapFullWidth against a character walk of their own.
#include "fuzz_check.h"

using namespace sweep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view name = fuzz::Rest(data, size);
  for (CodePage cp : {CodePage::Gbk, CodePage::Utf8}) {
    const auto starts = fuzz::CharacterStarts(name, cp);
    for (std::size_t k = 0; k < starts.size(); ++k) {
      const std::size_t next = k + 1 < starts.size() ? starts[k + 1] : name.size();
      FUZZ_CHECK(CharLength(name, starts[k], cp) == next - starts[k], "character at %zu", starts[k]);
    }

    // Upper case changes only a to z, and only where a character begins on its own.
    Text upper(name);
    for (std::size_t i = 0, k = 0; i < name.size(); ++i) {
      while (k + 1 < starts.size() && starts[k + 1] <= i) ++k;
      const std::size_t length = (k + 1 < starts.size() ? starts[k + 1] : name.size()) - starts[k];
      if (starts[k] == i && length == 1 && name[i] >= 'a' && name[i] <= 'z') upper[i] = static_cast<char>(name[i] - 32);
    }
    FUZZ_CHECK(UpperCaseEquals(name, upper, cp), "the name does not match its upper case");
    FUZZ_CHECK(UpperCaseEquals(name, name, cp) == (upper == name), "the name matches itself wrongly");
    FUZZ_CHECK(!UpperCaseEquals(name, upper + "X", cp), "a longer text matches");
    FUZZ_CHECK(UpperCaseEquals(upper, upper, cp), "upper case twice differs");

    // The suffix follows the last "." that starts a character of its own.
    std::size_t dot = std::string_view::npos;
    for (std::size_t start : starts)
      if (name[start] == '.') dot = start;
    const Text suffix(SuffixView(name, cp));
    if (dot == std::string_view::npos)
      FUZZ_CHECK(suffix == NoSuffixMarker(cp), "a name without a point has the suffix %s", suffix.c_str());
    else
      FUZZ_CHECK(suffix == name.substr(dot + 1), "suffix %s", suffix.c_str());

    // Full-width forms only ever shrink to their ASCII forms.
    const Text mapped = MapFullWidth(name, cp);
    FUZZ_CHECK(mapped.size() <= name.size(), "mapping grew the text");
    if (name.find_first_of("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                           "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
                           "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
                           "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF"
                           "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                           "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
                           "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                           "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF") ==
        std::string_view::npos)
      FUZZ_CHECK(mapped == name, "an ASCII text was mapped");
  }
  return 0;
}

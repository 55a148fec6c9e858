// What the fuzz targets share: a check that stops the fuzzer with the failing input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/text.h"

#define FUZZ_CHECK(condition, ...)                                      \
  do {                                                                  \
    if (!(condition)) {                                                 \
      std::fprintf(stderr, "check failed: %s\n  ", #condition);         \
      std::fprintf(stderr, __VA_ARGS__);                                \
      std::fprintf(stderr, "\n");                                       \
      std::abort();                                                     \
    }                                                                   \
  } while (0)

namespace sweep::fuzz {

// The first byte of an input picks the code page; the rest is the text.
inline CodePage PageOf(std::uint8_t byte) { return byte & 1 ? CodePage::Gbk : CodePage::Utf8; }

inline std::string_view Rest(const std::uint8_t* data, std::size_t size) {
  return size ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string_view();
}

// The characters of a text, each as the offset where it starts, walked independently of
// CharLength: GBK pairs a high byte with the next; UTF-8 takes a well-formed sequence whole
// and any other byte alone.
inline std::basic_string<std::size_t> CharacterStarts(std::string_view text, CodePage cp) {
  std::basic_string<std::size_t> starts;
  for (std::size_t i = 0; i < text.size();) {
    starts += i;
    const unsigned char b = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (cp == CodePage::Gbk) {
      n = b >= 0x80 && i + 1 < text.size() ? 2 : 1;
    } else {
      std::uint32_t code = 0;
      std::size_t want = b >= 0xF0 && b <= 0xF7 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC0 && b <= 0xDF ? 2 : 1;
      if (want > 1 && i + want <= text.size()) {
        code = b & (0xFF >> (want + 1));
        bool continuation = true;
        for (std::size_t k = 1; k < want; ++k) {
          const unsigned char c = static_cast<unsigned char>(text[i + k]);
          continuation = continuation && (c & 0xC0) == 0x80;
          code = (code << 6) | (c & 0x3F);
        }
        const std::uint32_t least = want == 2 ? 0x80 : want == 3 ? 0x800 : 0x10000;
        const bool valid = continuation && code >= least && code <= 0x10FFFF &&
                           !(code >= 0xD800 && code <= 0xDFFF);
        n = valid ? want : 1;
      }
    }
    i += n;
  }
  return starts;
}

}  // namespace sweep::fuzz

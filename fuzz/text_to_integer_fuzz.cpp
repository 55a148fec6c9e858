// TextToInteger is the low 32 bits of the whole number that TextToWholeNumber reads, for
// every number the 64-bit reading holds; and a whole number printed as the figures are
// printed reads back as itself.
#include <cstring>
#include <limits>

#include "fuzz_check.h"

using namespace sweep;

namespace {

std::int32_t Low32(std::int64_t n) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(n)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const CodePage cp = fuzz::PageOf(data[0]);
  const std::string_view text = fuzz::Rest(data, size);
  const std::int32_t wrapped = TextToInteger(text, cp);
  const std::int64_t whole = TextToWholeNumber(text, cp);
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (whole != kMax && whole != -kMax)
    FUZZ_CHECK(wrapped == Low32(whole), "TextToInteger %d, the whole number %lld", wrapped,
               static_cast<long long>(whole));

  if (size >= 9) {
    std::int64_t n;
    std::memcpy(&n, data + 1, sizeof n);
    n %= 10000000000000;  // 13 digits: printed exactly
    const Text printed = RealToText(static_cast<double>(n));
    FUZZ_CHECK(TextToWholeNumber(printed, cp) == n, "%lld printed as %s", static_cast<long long>(n),
               printed.c_str());
    FUZZ_CHECK(TextToInteger(printed, cp) == Low32(n), "%lld printed as %s", static_cast<long long>(n),
               printed.c_str());
  }
  return 0;
}

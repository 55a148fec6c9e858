// TypeFilter against the type table applied by hand: which boxes are checked comes from
// the input, and so does the name.
#include "cleaning/cleaning.h"
#include "fuzz_check.h"

using namespace sweep;

namespace {

constexpr Control kBoxes[] = {Control::选择框1, Control::选择框2, Control::选择框3, Control::选择框4,
                              Control::选择框5, Control::选择框6, Control::选择框7, Control::选择框8};
constexpr std::string_view kSuffixes[] = {"TMP", "BAK", "LOG", "CKH", "OLD", "GID", "_MP", ""};

// a to z upper-cased where a character of one byte stands.
Text Upper(std::string_view text, CodePage cp) {
  Text out(text);
  const auto starts = fuzz::CharacterStarts(text, cp);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t next = k + 1 < starts.size() ? starts[k + 1] : text.size();
    char& c = out[starts[k]];
    if (next - starts[k] == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const CodePage cp = fuzz::PageOf(data[0]);
  const unsigned boxes = data[1];
  const bool everyFile = data[0] & 2;
  const std::string_view name(reinterpret_cast<const char*>(data) + 2, size - 2);

  static MainWindow window;
  for (int b = 0; b < 8; ++b) window.SetChecked(kBoxes[b], boxes & (1u << b));
  window.SetChecked(everyFile ? Control::删除方式_全部 : Control::删除方式_针对, true);

  bool expected = everyFile;
  if (!expected) {
    std::size_t dot = std::string_view::npos;
    for (std::size_t start : fuzz::CharacterStarts(name, cp))
      if (name[start] == '.') dot = start;
    // The "." stands alone, so the characters after it are those of the suffix by itself.
    const Text suffix = dot == std::string_view::npos ? Text(NoSuffixMarker(cp))
                                                      : Upper(name.substr(dot + 1), cp);
    for (int b = 0; b < 8; ++b) {
      const std::string_view accepted = b == 7 ? NoSuffixMarker(cp) : kSuffixes[b];
      if ((boxes & (1u << b)) && suffix == accepted) expected = true;
    }
  }
  FUZZ_CHECK(TypeFilter(window, name, cp) == expected, "boxes %02x, every file %d, code page %d",
             boxes, everyFile, static_cast<int>(cp));
  return 0;
}

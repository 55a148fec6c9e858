#include "cleaning/cleaning.h"
#include "window/file_types.h"

namespace sweep {

bool TypeFilter(const MainWindow& window, std::string_view name, CodePage cp) {
  // The choices as they stand now, read at once: a scan asks for every file.
  const std::bitset<kControlCount> checked = window.CheckedControls();
  if (checked.test(Index(Control::删除方式_全部))) return true;
  // Read for every file of the folder, so nothing is copied: the suffix stays a view into
  // the name and is upper-cased as it is compared.
  const std::string_view suffix = SuffixView(name, cp);
  for (const FileType& type : kFileTypes) {
    const std::string_view accepted = type.noSuffix ? NoSuffixMarker(cp) : type.suffix;
    if (checked.test(Index(type.box)) && UpperCaseEquals(suffix, accepted, cp)) return true;
  }
  return false;
}

}  // namespace sweep

// The junk file types, one row each, in the order of their check boxes. Everything that
// names a type comes from here: the check boxes' captions and starting states, the suffix
// the type filter takes, and the name the command line's --types gives each.
#pragma once

#include <array>
#include <string_view>

#include "window/control_table.h"

namespace sweep {

struct FileType {
  Control box;
  const char* caption;     // UTF-8
  bool checked;            // when the window starts
  std::string_view suffix; // upper case, compared case-blind; empty for the no-suffix row
  std::string_view name;   // what --types calls it, lower case
  bool noSuffix = false;   // a name with no "." at all
};

inline constexpr std::array<FileType, 8> kFileTypes{{
    {Control::选择框1, "Tmp文件", true, "TMP", "tmp"},
    {Control::选择框2, "Bak文件", false, "BAK", "bak"},
    {Control::选择框3, "Log文件", false, "LOG", "log"},
    {Control::选择框4, "Ckh文件", false, "CKH", "ckh"},
    {Control::选择框5, "Old文件", false, "OLD", "old"},
    {Control::选择框6, "Gid文件", false, "GID", "gid"},
    {Control::选择框7, "_mp文件", false, "_MP", "_mp"},
    {Control::选择框8, "无后缀", true, {}, "none", true},
}};

}  // namespace sweep

// The hostile-folder suite's one check: a click on Start over a folder deletes exactly
// the entries it was asked to and nothing else. Before the run every entry under a root
// (the folder and what lies beside it) is recorded with a checksum; afterwards every entry
// that was not to go is still there unchanged, and every entry that was to go is gone or
// was not counted (in visual mode its row says "删除失败").
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "window/control_table.h"
#include "window/main_window.h"

namespace sweep::testing {

// Both modes, direct first: every hostile case is run in each.
inline constexpr Control kModes[] = {Control::操作方式_直接, Control::操作方式_可视};

// Makes `file` hold exactly `bytes`.
void Write(const std::filesystem::path& file, const std::string& bytes);

struct EntryState {
  std::filesystem::file_type type = std::filesystem::file_type::none;
  std::uintmax_t size = 0;
  std::uint64_t checksum = 0;  // regular files: their bytes (the first and last 64 KiB of a large one)
  std::filesystem::path linkTarget;
  std::filesystem::perms permissions = std::filesystem::perms::none;
  bool operator==(const EntryState&) const = default;
};

// Every entry under root, by its path relative to root. Links are recorded, never
// followed; only regular files are opened.
using Snapshot = std::map<std::filesystem::path, EntryState>;
Snapshot TakeSnapshot(const std::filesystem::path& root);

// Whether the starting choices take a file of that native name: its suffix (after the
// last ".") is tmp in any case, or it has no "." at all, or its suffix is the character 无.
bool JunkByStartingChoices(const std::filesystem::path& name);

// The entries of the folder that the starting choices would delete: not folders, and not
// links to folders.
std::set<std::filesystem::path> EntriesToGo(const std::filesystem::path& folder);

struct CheckedRun {
  std::set<std::filesystem::path> gone;    // entries that were to go and went
  std::set<std::filesystem::path> stayed;  // entries that were to go and did not
};

// One click on Start over `folder` in the given mode (the other choices as they start),
// then the check above over everything under `root`. `folder` lies under `root`.
CheckedRun RunAndCheck(const std::filesystem::path& root, const std::filesystem::path& folder,
                       Control mode, MainWindow& window);

}  // namespace sweep::testing

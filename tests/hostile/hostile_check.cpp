/*
 * Records every entry under a root before and after one Start click, and checks that only the
 * folder's junk entries could have gone. TakeSnapshot walks the tree through ListFolder, which
 * lists with the wide find calls on the long path form on Windows and with std::filesystem
 * elsewhere, hashing regular files with Mix. RunAndCheck takes the snapshot and EntriesToGo before
 * the click, waits for the run, then compares the snapshots, the deleted count and, in visual
 * mode, the rows.
 */
#include "hostile_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "cleaning/cleaning.h"
#include "cleaning/start_command.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/win32/text_win32.h"
#endif

namespace sweep::testing {

namespace fs = std::filesystem;

namespace {

// Files up to 1 MiB are hashed whole; a larger one is hashed only by its first and last kEnds
// bytes, so a 3 MiB file hashes bytes 0 to 65535 and its last 65536.
constexpr std::uintmax_t kWholeFileLimit = 1 << 20;
constexpr std::size_t kEnds = 64 * 1024;

// Folds each byte in by xor and then multiply, so the order of the bytes changes the result; the
// caller passes the starting value.
std::uint64_t Mix(std::uint64_t hash, const char* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  return hash;
}

// Ends with the platform's separator because RunAndCheck writes this text into the folder box and
// later compares each row's folder path with it as text.
Text FolderText(const fs::path& folder) {
#if defined(_WIN32)
  return win32::TextFromWide(folder.wstring()) + '\\';
#else
  return folder.string() + '/';
#endif
}

// One entry of a folder as the check sees it.
struct Listed {
  fs::path name;
  // Type, size, checksum and permissions are what the snapshot compares; leadsToFolder is used
  // only by EntriesToGo.
  EntryState state;
  bool leadsToFolder = false;  // a folder, or a link that leads to one
};

#if defined(_WIN32)

// The Windows listing goes through FindFirstFileExW on the "\\?\" form of the path: the C
// library's own cannot reach beyond MAX_PATH.
std::wstring LongForm(const fs::path& path) {
  const std::wstring wide = path.wstring();
  return wide.rfind(L"\\\\?\\", 0) == 0 ? wide : L"\\\\?\\" + wide;
}

std::uint64_t Checksum(const fs::path& file, std::uintmax_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  HANDLE handle = CreateFileW(LongForm(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened hashes to 0, the same value an empty file keeps.
  if (handle == INVALID_HANDLE_VALUE) return 0;
  std::vector<char> block(kEnds);
  const auto readFrom = [&](std::uintmax_t offset, std::uintmax_t length) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    SetFilePointerEx(handle, at, nullptr, FILE_BEGIN);
    while (length > 0) {
      DWORD got = 0;
      const auto want = static_cast<DWORD>(std::min<std::uintmax_t>(kEnds, length));
      if (!ReadFile(handle, block.data(), want, &got, nullptr) || got == 0) break;
      hash = Mix(hash, block.data(), got);
      length -= got;
    }
  };
  if (size <= kWholeFileLimit) {
    readFrom(0, size);
  } else {
    readFrom(0, kEnds);
    readFrom(size - kEnds, kEnds);
  }
  CloseHandle(handle);
  return hash;
}

std::vector<Listed> ListFolder(const fs::path& folder) {
  std::vector<Listed> entries;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((LongForm(folder) + L"\\*").c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    Listed entry;
    entry.name = name;
    const bool folderBit = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    const bool reparse = data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    entry.leadsToFolder = folderBit;
    // A reparse point is recorded as a link and its target is not read, while leadsToFolder still
    // takes the folder bit, so a link to a folder is never junk.
    entry.state.type = reparse ? fs::file_type::symlink
                               : folderBit ? fs::file_type::directory : fs::file_type::regular;
    // The attribute bits are stored raw in permissions, so a change to any attribute, such as
    // read-only, makes the entry compare as changed.
    entry.state.permissions = static_cast<fs::perms>(data.dwFileAttributes);
    if (entry.state.type == fs::file_type::regular) {
      entry.state.size = (static_cast<std::uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      if (entry.state.size > 0) entry.state.checksum = Checksum(folder / name, entry.state.size);
    }
    entries.push_back(std::move(entry));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return entries;
}

#else

std::uint64_t Checksum(const fs::path& file, std::uintmax_t size) {
  std::ifstream in(file, std::ios::binary);
  std::uint64_t hash = 14695981039346656037ull;
  std::vector<char> block(kEnds);
  const auto n = static_cast<std::streamsize>(kEnds);
  if (size <= kWholeFileLimit) {
    while (in.read(block.data(), n) || in.gcount() > 0)
      hash = Mix(hash, block.data(), static_cast<std::size_t>(in.gcount()));
    return hash;
  }
  in.read(block.data(), n);
  hash = Mix(hash, block.data(), static_cast<std::size_t>(in.gcount()));
  // Clears any end-of-file or failure state so the seek and the tail read still run.
  in.clear();
  in.seekg(static_cast<std::streamoff>(size - kEnds));
  in.read(block.data(), n);
  return Mix(hash, block.data(), static_cast<std::size_t>(in.gcount()));
}

// Links are recorded, never followed, except to see whether one leads to a folder (a
// dangling link or a loop leads nowhere); only regular files are opened.
std::vector<Listed> ListFolder(const fs::path& folder) {
  std::vector<Listed> entries;
  std::error_code error;
  // An error opening or advancing the listing ends the loop, returning the entries gathered so
  // far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    Listed entry;
    entry.name = it->path().filename();
    const fs::file_status status = it->symlink_status(error);
    entry.state.type = status.type();
    entry.state.permissions = status.permissions();
    if (entry.state.type == fs::file_type::regular) {
      entry.state.size = it->file_size(error);
      if (entry.state.size > 0) entry.state.checksum = Checksum(it->path(), entry.state.size);
    } else if (entry.state.type == fs::file_type::symlink) {
      entry.state.linkTarget = fs::read_symlink(it->path(), error);
    }
    // fs::status follows a link here, so a link that reaches a folder counts as leading to one.
    entry.leadsToFolder = fs::is_directory(fs::status(it->path(), error));
    entries.push_back(std::move(entry));
  }
  return entries;
}

#endif

// Walks down into folders only, never through a link; paths are made relative by their
// spelling, since resolving them would follow links.
void Walk(const fs::path& folder, const fs::path& relative, Snapshot& snapshot) {
  for (const Listed& entry : ListFolder(folder)) {
    // Recursion goes only into entries typed directory, and links are typed symlink, so no link is
    // walked through.
    snapshot[relative / entry.name] = entry.state;
    if (entry.state.type == fs::file_type::directory) Walk(folder / entry.name, relative / entry.name, snapshot);
  }
}

// The path of `path` below `root`, by their spelling (which also holds for "\\?\" paths).
fs::path RelativeTo(const fs::path& root, const fs::path& path) {
  // Example: root /r and path /r/junk give junk; /rx/junk is not below /r, so it falls back to
  // lexically_relative.
  const auto& r = root.native();
  const auto& p = path.native();
  const bool below = p.size() > r.size() && p.compare(0, r.size(), r) == 0 &&
                     (p[r.size()] == '/' || p[r.size()] == '\\');
  return below ? fs::path(p.substr(r.size() + 1)) : path.lexically_relative(root);
}

}  // namespace

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

Snapshot TakeSnapshot(const fs::path& root) {
  Snapshot snapshot;
  Walk(root, fs::path(), snapshot);
  return snapshot;
}

bool JunkByStartingChoices(const fs::path& name) {
  const auto native = name.native();
  // Only the part after the last dot is the suffix, so a.b.tmp matches and x.tmp.txt does not.
  const auto dot = native.find_last_of(static_cast<fs::path::value_type>('.'));
  if (dot == native.npos) return true;
  const auto suffix = native.substr(dot + 1);
#if defined(_WIN32)
  const std::string text = win32::TextFromWide(suffix);
  const std::string noSuffix = "\xCE\xDE";
#else
  const std::string& text = suffix;
  const std::string noSuffix = "\xE6\x97\xA0";
#endif
  if (text == noSuffix) return true;
  // Only three-byte suffixes can match, and only ASCII letters are raised to upper case, so Tmp
  // and tMP match while tmpx does not.
  if (text.size() != 3) return false;
  std::string upper;
  for (char c : text) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  return upper == "TMP";
}

std::set<fs::path> EntriesToGo(const fs::path& folder) {
  std::set<fs::path> toGo;
  for (const Listed& entry : ListFolder(folder))
    if (!entry.leadsToFolder && JunkByStartingChoices(entry.name)) toGo.insert(entry.name);
  return toGo;
}

CheckedRun RunAndCheck(const fs::path& root, const fs::path& folder, Control mode, MainWindow& window) {
  // The snapshot, the expected set and both counters are taken before the click, so anything the
  // run adds or removes shows up in the comparison.
  const Snapshot before = TakeSnapshot(root);
  const std::set<fs::path> toGo = EntriesToGo(folder);
  const fs::path inRoot = RelativeTo(root, folder);
  const int countBefore = TextToInteger(window.ReadText(Control::结果_已经删除));
  const int rowsBefore = window.RowCount(Control::结果_文件列表);

  window.SetChecked(mode, true);
  window.WriteText(Control::输入_清理目录, FolderText(folder));
  {
    StartCommand runs(window);
    EXPECT_EQ(runs.Start(), StartCommand::StartResult::Started);
    runs.Wait();
  }
  const Snapshot after = TakeSnapshot(root);

  CheckedRun result;
  for (const auto& [path, state] : before) {
    // An entry may go only if it sits directly in the folder and its name is in toGo: with the
    // folder at junk, junk/a.tmp may go but junk/sub/a.tmp may not.
    const bool mayGo = path.parent_path() == inRoot && toGo.count(path.filename());
    const auto now = after.find(path);
    if (mayGo) {
      (now == after.end() ? result.gone : result.stayed).insert(path.filename());
      continue;
    }
    EXPECT_NE(now, after.end()) << path << " was not to go, and went";
    if (now != after.end()) {
      EXPECT_TRUE(now->second == state) << path << " was not to go, and changed";
    }
  }
  for (const auto& [path, state] : after)
    EXPECT_TRUE(before.count(path)) << path << " appeared during the run";

  // The deleted counter must rise by exactly the number of expected entries that disappeared.
  EXPECT_EQ(TextToInteger(window.ReadText(Control::结果_已经删除)) - countBefore,
            static_cast<int>(result.gone.size()))
      << "the count is not the number of files that went";
  if (mode == Control::操作方式_可视) {
    // Every entry to go has a row of this folder: listed by this click, or listed by an
    // earlier one and still waiting then. The row says "删除成功" exactly when it went.
    std::map<fs::path, std::string> statuses;
    for (int r = 0; r < window.RowCount(Control::结果_文件列表); ++r) {
      const RowSource source = window.GetRowSource(Control::结果_文件列表, r);
      if (!source.folder || source.folder->path != FolderText(folder)) continue;
      const std::string status = window.GetCell(Control::结果_文件列表, r, 3);
      // A later row overwrites an earlier one of the same name, so the newest status is checked; a
      // repeated name is allowed only on a row that existed before this click.
      const bool added = statuses.insert_or_assign(source.name, status).second;
      EXPECT_TRUE(added || r < rowsBefore) << fs::path(source.name) << " was listed twice";
    }
    for (const fs::path& name : toGo) {
      const auto row = statuses.find(name.native());
      if (row == statuses.end()) {
        ADD_FAILURE() << name << " was to go and has no row";
        continue;
      }
      EXPECT_EQ(row->second, result.gone.count(name) ? DeletedStatus() : NotDeletedStatus()) << name;
    }
    for (int r = rowsBefore; r < window.RowCount(Control::结果_文件列表); ++r) {
      const fs::path name = window.GetRowSource(Control::结果_文件列表, r).name;
      EXPECT_TRUE(toGo.count(name)) << name << " was listed and was not to go";
    }
  } else {
    // In direct mode the click must add no rows to the list.
    EXPECT_EQ(window.RowCount(Control::结果_文件列表), rowsBefore);
  }
  return result;
}

}  // namespace sweep::testing

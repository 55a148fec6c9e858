#include "floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench_child.h"

namespace sweep::bench {

namespace {

// What getdents64 hands back, one entry after another.
struct LinuxDirent64 {
  std::uint64_t ino;
  std::int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

// Junk by the starting choices: a suffix of tmp in any case, or no "." at all.
bool Junk(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return true;
  const std::string_view suffix = name.substr(dot + 1);
  return suffix.size() == 3 && (suffix[0] | 0x20) == 't' && (suffix[1] | 0x20) == 'm' && (suffix[2] | 0x20) == 'p';
}

}  // namespace

int FloorChild(const std::string& folder, FloorKind kind) {
  const bool size = kind != FloorKind::NoSize;
  std::vector<std::string> listed;  // the second pass's names, in a two-pass run
  const Clock::time_point started = Clock::now();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 1;
  alignas(8) static char buffer[64 * 1024];
  long long count = 0, bytes = 0;
  for (;;) {
    const long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got < 0) return 1;
    if (got == 0) break;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
      at += entry->reclen;
      // The planned folder holds plain files only; "." and ".." are folders.
      if (entry->type == DT_DIR || !Junk(entry->name)) continue;
      if (size) {
        struct stat st;
        if (fstatat(fd, entry->name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        bytes += st.st_size;
      }
      if (kind == FloorKind::TwoPass) listed.emplace_back(entry->name);
      else if (unlinkat(fd, entry->name, 0) == 0) ++count;
    }
  }
  for (const std::string& name : listed)
    if (unlinkat(fd, name.c_str(), 0) == 0) ++count;
  close(fd);
  Report("run_ms", Milliseconds(Clock::now() - started));
  Report("count", count);
  Report("bytes", bytes);
  std::fflush(stdout);
  return 0;
}

}  // namespace sweep::bench

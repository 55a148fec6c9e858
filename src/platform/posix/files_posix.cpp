#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/platform.h"
#include "platform/posix/files_posix.h"

namespace sweep::platform {

namespace {

// The listing is read in large pieces: one getdents64 call brings some hundreds of
// entries, so that reading the folder costs next to nothing beside deleting from it.
constexpr std::size_t kListingBytes = 64 * 1024;

// An entry as getdents64 lays it out in the buffer.
struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];
};

}  // namespace

struct Folder::Impl {
  int fd = -1;         // the folder itself, for sizing and deleting
  int listing = -1;    // a second descriptor of it, with the listing's own position
  std::unique_ptr<char[]> buffer;  // what the last read brought
  std::size_t have = 0, at = 0;    // its length, and the next entry's place in it

  ~Impl() {
    if (listing >= 0) close(listing);
    if (fd >= 0) close(fd);
  }

  void CloseListing() {
    close(listing);
    listing = -1;
    buffer.reset();
  }
};

Folder::Folder(std::unique_ptr<Impl> impl, FolderPin pin) : impl_(std::move(impl)), pin_(std::move(pin)) {}
Folder::~Folder() = default;

std::unique_ptr<Folder> Folder::Open(const Text& path) { return OpenNative(path); }

namespace {

OpenFailure WhyNotOpened(const NativeName& path, int error) {
  struct stat st;
  switch (error) {
    case ENOENT:
      return OpenFailure::NotFound;
    case ENOTDIR:
      // The path's last part is a file, or one of the parts before it is.
      return stat(path.c_str(), &st) == 0 ? OpenFailure::NotAFolder : OpenFailure::NotFound;
    default:
      return OpenFailure::Other;
  }
}

}  // namespace

std::unique_ptr<Folder> Folder::OpenNative(const NativeName& path, OpenFailure* failure) {
  OpenFailure ignored;
  OpenFailure& why = failure ? *failure : ignored;
  why = OpenFailure::NotFound;
  if (path.empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (impl->fd < 0) {
    why = WhyNotOpened(path, errno);
    return nullptr;
  }
  why = OpenFailure::Other;
  struct stat st;
  if (fstat(impl->fd, &st) != 0) return nullptr;
  impl->listing = fcntl(impl->fd, F_DUPFD_CLOEXEC, 0);
  if (impl->listing < 0) return nullptr;
  impl->buffer = std::make_unique<char[]>(kListingBytes);
  FolderPin pin{path, {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}};
  why = OpenFailure::None;
  return std::unique_ptr<Folder>(new Folder(std::move(impl), std::move(pin)));
}

bool posix::IsFolderEntry(int folderFd, const char* name, unsigned char type) {
  struct stat st;
  switch (type) {
    case DT_DIR:
      return true;
    case DT_LNK:
    case DT_UNKNOWN:
      return fstatat(folderFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    default:
      return false;
  }
}

bool Folder::NextFile(FileEntry& entry) {
  Impl& impl = *impl_;
  if (impl.listing < 0) return false;
  for (;;) {
    if (impl.at >= impl.have) {
      const ssize_t got = getdents64(impl.listing, impl.buffer.get(), kListingBytes);
      if (got <= 0) break;  // the end, or a failure: the listing ends either way
      impl.have = static_cast<std::size_t>(got);
      impl.at = 0;
    }
    const auto* e = reinterpret_cast<const LinuxDirent64*>(impl.buffer.get() + impl.at);
    impl.at += e->d_reclen;
    // "." and ".." are folders, and pass here as every folder does; so does a link to a
    // folder, which is left alone. A dangling link is a file.
    if (posix::IsFolderEntry(impl.fd, e->d_name, e->d_type)) continue;
    // Assigned, not made anew, so that the entry's strings are reused from file to file.
    // The shown name is the same bytes here (TextFromNative).
    entry.native.assign(e->d_name);
    entry.text.assign(entry.native);
    return true;
  }
  impl.CloseListing();
  return false;
}

std::int64_t Folder::FileSize(const NativeName& name, FileTime* modified) const {
  // Never kDeletePending: unlinkat takes the name away at once, open or not.
  struct stat st;
  if (fstatat(impl_->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (modified) {
    using namespace std::chrono;
    *modified = FileTime(duration_cast<system_clock::duration>(seconds(st.st_mtim.tv_sec) +
                                                               nanoseconds(st.st_mtim.tv_nsec)));
  }
  return static_cast<std::int64_t>(st.st_size);
}

bool Folder::Remove(const NativeName& name) const {
  // Without AT_REMOVEDIR, unlinkat refuses folders: a name that turned into a folder
  // since it was listed stays.
  return !name.empty() && unlinkat(impl_->fd, name.c_str(), 0) == 0;
}

Folder::Removal Folder::SizeAndRemove(const NativeName& name, const FileTime* keepModifiedAfter) const {
  // One fstatat and one unlinkat: a POSIX system needs no open to do either.
  return SizeThenRemove(name, keepModifiedAfter);
}

void RunInBackground() {
  // On Linux a thread has a nice value of its own. A few steps are enough for the
  // scheduler to let a waking window thread in first; more would starve the run beside
  // other busy programs.
  constexpr int kSteps = 5;
  const id_t thread = static_cast<id_t>(gettid());
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, thread);
  if (errno == 0) setpriority(PRIO_PROCESS, thread, std::min(now + kSteps, 19));
}

}  // namespace sweep::platform

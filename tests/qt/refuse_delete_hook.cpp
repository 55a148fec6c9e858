// Loaded into the program under test (LD_PRELOAD) by the command-line tests: the file
// system refuses to delete any file whose name starts with "locked", as it refuses a
// file the user may not delete, even when the tests run as root.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>

#include <cstring>

extern "C" int unlinkat(int dirfd, const char* path, int flags) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  if (std::strncmp(name, "locked", 6) == 0) {
    errno = EACCES;
    return -1;
  }
  using Fn = int (*)(int, const char*, int);
  static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "unlinkat"));
  return next(dirfd, path, flags);
}

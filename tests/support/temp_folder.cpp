/*
 * Creates a uniquely named folder under the temporary directory or a given parent, makes files and
 * folders in it for tests, and removes it with its contents when destroyed.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <random>

#if defined(_WIN32)
#include "platform/win32/text_win32.h"
#endif

namespace sweep::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() : TempFolder(fs::temp_directory_path()) {}

TempFolder::TempFolder(const fs::path& parent) {
  std::random_device random;
  for (;;) {
    // Retries with another random number until create_directory makes a new folder; it returns
    // false when the name already exists.
    path_ = parent / ("foldersweep-test-" + std::to_string(random()));
    if (fs::create_directory(path_)) break;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

std::string TempFolder::Text() const {
#if defined(_WIN32)
  return win32::TextFromWide(path_.wstring()) + '\\';
#else
  return path_.string() + '/';
#endif
}

void TempFolder::MakeFile(const fs::path& name, std::uintmax_t bytes) const {
  std::ofstream(path_ / name, std::ios::binary).close();
  if (bytes) fs::resize_file(path_ / name, bytes);
}

void TempFolder::MakeFolder(const fs::path& name) const { fs::create_directory(path_ / name); }

bool TempFolder::Exists(const fs::path& name) const {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link still counts as existing.
  return fs::exists(fs::symlink_status(path_ / name, ignored));
}

}  // namespace sweep::testing

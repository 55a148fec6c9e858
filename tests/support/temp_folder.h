// A real folder for a test, removed with everything in it when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sweep::testing {

class TempFolder {
 public:
  // In the system's folder for temporary files, or in the parent given.
  TempFolder();
  explicit TempFolder(const std::filesystem::path& parent);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as the folder box holds it, in the program's code page: ending in the
  // separator.
  std::string Text() const;

  // A file of that many bytes. A name given as a narrow string is raw bytes on POSIX;
  // give a wide string for a name beyond ASCII on Windows.
  void MakeFile(const std::filesystem::path& name, std::uintmax_t bytes = 0) const;
  void MakeFolder(const std::filesystem::path& name) const;
  bool Exists(const std::filesystem::path& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace sweep::testing

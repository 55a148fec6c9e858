// Cleaning a folder: which files go, deleting or listing them, and the figures shown for
// what was deleted.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"
#include "window/main_window.h"

namespace sweep {

// True when the file of that bare name is one to remove, by the window's choices now:
// every file with "全部删除", else a file whose suffix is of a checked type.
bool TypeFilter(const MainWindow& window, std::string_view name,
                CodePage cp = ProgramCodePage());

// The size column's value: bytes in kilobytes, rounded to 5 places, single precision.
float Kilobytes(std::int64_t bytes);

// One file more in the count of deleted files: the count's text read, one added, and
// written back. The first form holds the model for itself; the second runs in the
// caller's hold.
void CountDeletion(MainWindow& window);
void CountDeletion(MainWindow::Held& window);

// Adds one file's freed size, in whole kilobytes, to the freed size in its unit, and
// moves the unit up (Kb, Mb, Gb) when the total passes 1024. Held as CountDeletion.
void AddFreedSize(MainWindow& window, std::int64_t kilobytes);
void AddFreedSize(MainWindow::Held& window, std::int64_t kilobytes);

// Goes through the opened folder's files once: each that TypeFilter takes is deleted at
// once in direct mode, or listed with its suffix and size in visual mode, the row pinned
// to this folder. The mode and the types are read again for every file. Stops before the
// next file once stop is set.
void FolderScan(MainWindow& window, platform::Folder& folder, const std::atomic<bool>& stop);

// The folders one run deletes in, all closed when the run ends. The run's own folder is
// opened when it starts; a row listed by an earlier run reopens its folder by its path,
// once a run, and only when the folder there is still the one it was listed from.
class RunFolders {
 public:
  RunFolders() = default;
  explicit RunFolders(std::unique_ptr<platform::Folder> opened);

  // The run's own folder, or nullptr.
  platform::Folder* Opened() const;

  // The open folder that the pin names, or nullptr when its path now holds another
  // folder or none.
  platform::Folder* Find(const platform::FolderPin& pin);

 private:
  std::vector<std::unique_ptr<platform::Folder>> open_;
  std::vector<platform::FolderPin> gone_;  // tried and not there: not tried again
};

// The status a listed row gets when its file was deleted, and when it was not.
const Text& DeletedStatus();
const Text& NotDeletedStatus();

// Deletes the files the list holds when it begins, row by row: each from the folder it
// was listed from, each row marked with its status, each deletion counted and its size
// (as the size column shows it) added to the freed size. Rows already deleted are
// passed over; rows that failed are tried again. The progress bar moves every ten rows.
// Stops before the next row once stop is set.
void DeleteListed(MainWindow& window, RunFolders& folders, const std::atomic<bool>& stop);

}  // namespace sweep

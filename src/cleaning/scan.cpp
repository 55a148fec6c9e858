#include <chrono>
#include <span>
#include <unordered_set>
#include <vector>

#include "cleaning/cleaning.h"

namespace sweep {

namespace {

// How many listed rows go to the window in one hold, and how long the first of them may
// wait for the others.
constexpr std::size_t kRowsAtOnce = 64;
constexpr std::chrono::milliseconds kRowsWaitAtMost{4};

// The files of this folder that rows listed earlier still wait to delete: not deleted
// yet, or tried and failed. Their rows' retry covers them.
std::unordered_set<platform::NativeName> PendingFiles(const MainWindow& window,
                                                      const platform::FolderIdentity& folder) {
  std::unordered_set<platform::NativeName> pending;
  for (int row = 0, rows = window.RowCount(kList); row < rows; ++row) {
    const RowSource source = window.GetRowSource(kList, row);
    if (source.folder && source.folder->identity == folder &&
        window.GetCell(kList, row, kStatusColumn) != DeletedStatus())
      pending.insert(source.name);
  }
  return pending;
}

}  // namespace

void FolderScan(MainWindow& window, platform::Folder& folder, const std::atomic<bool>& stop,
                ShownDeletions& shown, const AgeGuard& guard) {
  // Rows keep where they came from, not the open folder: it closes when the run ends.
  const auto pin = std::make_shared<const platform::FolderPin>(folder.Pin());
  // A file is never listed twice while a row of it waits: once it can go, the older row
  // deletes it, and a newer one would only say it failed.
  const std::unordered_set<platform::NativeName> pending = PendingFiles(window, pin->identity);
  platform::FileEntry file;
  // Listed rows go to the window some at a time, in one hold each time, and none waits
  // longer than a few milliseconds. The strings change places with the entry's rather than
  // being copied, and come back with their room to take the next file's name.
  std::vector<MainWindow::ListedRow> listed(kRowsAtOnce);
  for (MainWindow::ListedRow& row : listed) row.source.folder = pin;
  std::size_t waiting = 0;
  std::chrono::steady_clock::time_point firstWaiting;
  const auto show = [&] {
    window.AppendListedRows(kList, std::span(listed.data(), waiting));
    waiting = 0;
  };
  while (!stop.load() && folder.NextFile(file)) {
    if (waiting > 0 && std::chrono::steady_clock::now() - firstWaiting >= kRowsWaitAtMost) show();
    // Most runs have no rows waiting: then no name is hashed.
    if ((!pending.empty() && pending.count(file.native)) || !TypeFilter(window, file.text)) continue;
    if (window.IsChecked(Control::操作方式_直接)) {
      // Sized and deleted at once, through one open where the system needs one; a file
      // deleted already (only waiting for another program to close it), gone, or modified
      // within the guard's age stays uncounted.
      const platform::Folder::Removal removal = folder.SizeAndRemove(file.native, guard.KeepModifiedAfter());
      if (removal.what == platform::Folder::Removed::Deleted) shown.FileDeleted(removal.bytes);
      continue;
    }
    platform::FileTime modified;
    const std::int64_t bytes = folder.FileSize(file.native, guard.On() ? &modified : nullptr);
    // Deleted already, and still there only while another program has it open.
    if (bytes == platform::kDeletePending) continue;
    // A file whose age cannot be read is not known to be old enough.
    if (guard.On() && (bytes < 0 || guard.Keeps(modified))) continue;
    // The name, its last three bytes and the size as the column prints it.
    if (waiting == 0) firstWaiting = std::chrono::steady_clock::now();
    MainWindow::ListedRow& row = listed[waiting++];
    std::swap(row.name, file.text);
    std::swap(row.source.name, file.native);
    row.kilobytes = Kilobytes(bytes);
    if (waiting == listed.size()) show();
  }
  show();
}

void FolderScan(MainWindow& window, platform::Folder& folder, const std::atomic<bool>& stop) {
  ShownDeletions shown(window, ShownDeletions::When::AtOnce);
  FolderScan(window, folder, stop, shown);
}

}  // namespace sweep

#include <algorithm>
#include <array>

#include "cleaning/cleaning.h"

namespace sweep {

namespace {

constexpr Control kBar = Control::结果_删除进度;

// The bar moves once every ten rows.
int ProgressStep(int rows) { return static_cast<int>(Truncate(IntegerDivide(rows, 10))); }

// How many rows are read in one hold of the model.
constexpr int kRowsAtOnce = 64;

}  // namespace

const Text& DeletedStatus() {
  static const Text text = platform::TextFromUtf8("删除成功");
  return text;
}

const Text& NotDeletedStatus() {
  static const Text text = platform::TextFromUtf8("删除失败");
  return text;
}

void DeleteListed(MainWindow& window, RunFolders& folders, const std::atomic<bool>& stop,
                  ShownDeletions& shown, const AgeGuard& guard) {
  window.SetProgressMax(kBar, ProgressStep(window.RowCount(kList)));
  // Rows appended from here on belong to the next run.
  const int rows = window.RowCount(kList);
  // The rows are read some at a time, in one hold each time: the model is not held while
  // their files go, and the window's thread is kept waiting once per batch, not per row.
  // Nothing but this run writes a row's status before the run reaches it, so a row read
  // early is the row as it stands when its turn comes.
  std::array<RowSource, kRowsAtOnce> sources;  // reused: each name keeps its room
  std::array<bool, kRowsAtOnce> passedOver{};
  for (int first = 1; first <= rows && !stop.load(); first += kRowsAtOnce) {
    const int count = std::min(kRowsAtOnce, rows - first + 1);
    {
      auto held = window.Lock();
      for (int k = 0; k < count; ++k) {
        const int row = first + k - 1;
        passedOver[k] = held.GetCell(kList, row, kStatusColumn) == DeletedStatus();
        if (!passedOver[k]) held.CopyRowSource(kList, row, sources[k]);
      }
    }
    for (int k = 0; k < count && !stop.load(); ++k) {
      const int i = first + k;
      const int row = i - 1;
      if (passedOver[k]) {
        shown.RecordRowOutcome(row, ProgressStep(i), ShownDeletions::Row::PassedOver);
        continue;
      }
      // The file is deleted from the folder it was listed from, by the name the folder
      // gave it; what the folder box says now plays no part.
      const RowSource& source = sources[k];
      platform::Folder* folder = source.folder ? folders.Find(*source.folder) : nullptr;
      // With the guard, its time is read again in the same open that deletes it: a file
      // modified since it was listed stays.
      using platform::Folder;
      const Folder::Removed removed =
          !folder ? Folder::Removed::NotDeleted
          : guard.On() ? folder->SizeAndRemove(source.name, guard.KeepModifiedAfter()).what
                       : (folder->Remove(source.name) ? Folder::Removed::Deleted : Folder::Removed::NotDeleted);
      if (removed == Folder::Removed::KeptForAge) {
        shown.RecordRowOutcome(row, ProgressStep(i), ShownDeletions::Row::PassedOver);
        continue;
      }
      const bool deleted = removed == Folder::Removed::Deleted;
      shown.RecordRowOutcome(row, ProgressStep(i), deleted ? ShownDeletions::Row::Deleted : ShownDeletions::Row::NotDeleted);
    }
  }
}

void DeleteListed(MainWindow& window, RunFolders& folders, const std::atomic<bool>& stop) {
  ShownDeletions shown(window, ShownDeletions::When::AtOnce);
  DeleteListed(window, folders, stop, shown);
}

}  // namespace sweep

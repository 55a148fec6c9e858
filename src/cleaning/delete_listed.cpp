#include "cleaning/cleaning.h"

namespace sweep {

namespace {

constexpr Control kBar = Control::结果_删除进度;

// The bar moves once every ten rows.
int ProgressStep(int rows) { return static_cast<int>(Truncate(IntegerDivide(rows, 10))); }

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
                  ShownDeletions& shown) {
  window.SetProgressMax(kBar, ProgressStep(window.RowCount(kList)));
  // Rows appended from here on belong to the next run.
  const int rows = window.RowCount(kList);
  RowSource source;
  for (int i = 1; i <= rows && !stop.load(); ++i) {
    const int row = i - 1;
    bool passedOver;
    {
      // What the row needs is read at one go; the model is not held while its file goes.
      auto held = window.Lock();
      passedOver = held.GetCell(kList, row, kStatusColumn) == DeletedStatus();
      if (!passedOver) held.CopyRowSource(kList, row, source);
    }
    if (passedOver) {
      shown.RowDone(row, ProgressStep(i), ShownDeletions::Row::PassedOver);
      continue;
    }
    // The file is deleted from the folder it was listed from, by the name the folder
    // gave it; what the folder box says now plays no part.
    platform::Folder* folder = source.folder ? folders.Find(*source.folder) : nullptr;
    const bool deleted = folder && folder->Remove(source.name);
    shown.RowDone(row, ProgressStep(i), deleted ? ShownDeletions::Row::Deleted : ShownDeletions::Row::NotDeleted);
  }
}

void DeleteListed(MainWindow& window, RunFolders& folders, const std::atomic<bool>& stop) {
  ShownDeletions shown(window, ShownDeletions::When::AtOnce);
  DeleteListed(window, folders, stop, shown);
}

}  // namespace sweep

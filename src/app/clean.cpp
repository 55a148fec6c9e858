#include "app/clean.h"

#include <atomic>

#include "text/parsing.h"
#include "text/rounding.h"
#include "window/file_types.h"

namespace sweep {

namespace {

void SetChoices(MainWindow& window, const CleanChoices& choices) {
  if (choices.everyFile) window.SetChecked(Control::删除方式_全部, true);
  if (choices.types) {
    window.SetChecked(Control::删除方式_针对, true);
    for (const FileType& type : kFileTypes) window.SetChecked(type.box, false);
    for (Control box : *choices.types) window.SetChecked(box, true);
  }
  window.SetChecked(Control::操作方式_可视, true);
}

}  // namespace

CleanReport CleanFolder(std::unique_ptr<platform::Folder> folder, const CleanChoices& choices) {
  MainWindow window;
  SetChoices(window, choices);
  const std::atomic<bool> stop{false};
  // Everything is shown at once: nobody watches, and the report reads it at the end.
  ShownDeletions shown(window, ShownDeletions::When::AtOnce);
  RunFolders folders(std::move(folder));
  FolderScan(window, *folders.Opened(), stop, shown, choices.guard);
  if (!choices.dryRun) DeleteListed(window, folders, stop, shown, choices.guard);
  shown.Finish();

  CleanReport report;
  FigureTexts wouldShow = FigureTexts::Read(window.Lock());
  for (int row = 0, rows = window.RowCount(kList); row < rows; ++row) {
    const RowSource source = window.GetRowSource(kList, row);
    const Text size = window.GetCell(kList, row, kSizeColumn);
    if (choices.dryRun) {
      report.listed.push_back({source.name, size});
      // What deleting the row would add, as a run adds it.
      CountDeletion(wouldShow);
      AddFreedSize(wouldShow, Truncate(TextToReal(size)));
    } else if (window.GetCell(kList, row, kStatusColumn) == NotDeletedStatus()) {
      // A row passed over (kept by the age guard since it was listed) is neither.
      report.failed.push_back(source.name);
    }
  }
  report.count = wouldShow.count;
  report.size = wouldShow.size;
  report.unit = wouldShow.unit;
  return report;
}

}  // namespace sweep

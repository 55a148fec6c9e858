#include "support/cleaning_helpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "cleaning/cleaning.h"

namespace sweep::testing {

std::map<std::string, Listed> ListedRows(const MainWindow& window) {
  std::map<std::string, Listed> rows;
  for (int r = 0; r < window.RowCount(kList); ++r)
    rows[window.GetCell(kList, r, 0)] = {window.GetCell(kList, r, 1), window.GetCell(kList, r, 2),
                                         window.GetCell(kList, r, 3)};
  return rows;
}

void ListOnce(MainWindow& window, const Text& folderText) {
  window.SetChecked(Control::操作方式_可视, true);
  const std::unique_ptr<platform::Folder> opened = platform::Folder::Open(folderText);
  ASSERT_TRUE(opened) << folderText;
  const std::atomic<bool> stop{false};
  FolderScan(window, *opened, stop);
}

void ListOnce(MainWindow& window, const TempFolder& folder) { ListOnce(window, folder.Text()); }

void RunOnce(MainWindow& window, const TempFolder& folder, std::function<void()> afterEachDeletion) {
  window.WriteText(Control::输入_清理目录, folder.Text());
  StartCommand runs(window);
  runs.SetAfterEachDeletion(std::move(afterEachDeletion));
  ASSERT_EQ(runs.Start(), StartCommand::StartResult::Started);
  runs.Wait();
}

FirstFileGate::FirstFileGate(StartCommand& runs) {
  runs.SetBeforeFirstFile([state = state_] {
    // 10 s at most: a fault that waits for the run while the test holds it (a second
    // Start joining the first run) fails the test then, instead of hanging it.
    std::unique_lock lock(state->mutex);
    state->released.wait_for(lock, std::chrono::seconds(10), [&state] { return state->open; });
  });
}

void FirstFileGate::Release() {
  {
    std::lock_guard lock(state_->mutex);
    state_->open = true;
  }
  state_->released.notify_all();
}

}  // namespace sweep::testing

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "window/main_window.h"

namespace sweep {
namespace {

using enum Control;
constexpr Control kBar = 结果_删除进度;

// One row as a scan lists it, in a change of its own.
void AppendRow(MainWindow& window, const char* name) {
  const MainWindow::ListedRow row[] = {{name, {}, 0}};
  window.AppendListedRows(kList, row);
}

TEST(MainWindow, StartsInTheInitialState) {
  MainWindow window;
  EXPECT_EQ(window.ReadText(输入_清理目录), "");
  EXPECT_EQ(window.ReadText(结果_已经删除), "0");
  EXPECT_EQ(window.ReadText(结果_清理大小), "0");
  EXPECT_EQ(window.ReadText(结果_大小单位), "Kb");
  EXPECT_EQ(window.ReadText(标签2), platform::TextFromUtf8("已经清理: "));
  for (const ControlDef& def : ControlTable())
    EXPECT_EQ(window.IsChecked(def.id),
              def.id == 删除方式_针对 || def.id == 选择框1 || def.id == 选择框8 ||
                  def.id == 操作方式_直接)
        << def.name;
  EXPECT_EQ(window.RowCount(kList), 0);
  EXPECT_EQ(window.Snapshot().progressMax, 100);
  EXPECT_EQ(window.Snapshot().progressPosition, 0);
}

// Every control lies inside its group box, and every group box inside the client area.
TEST(ControlTable, EveryControlFitsItsParent) {
  for (const ControlDef& def : ControlTable()) {
    const int parentWidth = def.group ? Definition(*def.group).width : kClientWidth;
    const int parentHeight = def.group ? Definition(*def.group).height : kClientHeight;
    EXPECT_GE(def.left, 0) << def.name;
    EXPECT_GE(def.top, 0) << def.name;
    EXPECT_LE(def.left + def.width, parentWidth) << def.name;
    EXPECT_LE(def.top + def.height, parentHeight) << def.name;
    if (def.group) {
      EXPECT_EQ(Definition(*def.group).kind, ControlKind::GroupBox) << def.name;
    }
  }
}

TEST(ControlTable, TabOrderHoldsEachFocusableControlOnce) {
  std::vector<int> seen(kControlCount, 0);
  for (Control c : TabOrder()) ++seen[Index(c)];
  for (const ControlDef& def : ControlTable()) {
    const bool focusable = def.kind != ControlKind::GroupBox && def.kind != ControlKind::Label &&
                           def.kind != ControlKind::ProgressBar;
    EXPECT_EQ(seen[Index(def.id)], focusable ? 1 : 0) << def.name;
  }
}

TEST(MainWindow, RadioButtonsClearOnlyTheirOwnGroup) {
  MainWindow window;
  window.SetChecked(删除方式_全部, true);
  EXPECT_TRUE(window.IsChecked(删除方式_全部));
  EXPECT_FALSE(window.IsChecked(删除方式_针对));
  EXPECT_TRUE(window.IsChecked(操作方式_直接));

  window.SetChecked(操作方式_可视, true);
  EXPECT_FALSE(window.IsChecked(操作方式_直接));
  EXPECT_TRUE(window.IsChecked(删除方式_全部));

  // Unchecking a radio button by itself would leave its group with none checked.
  window.SetChecked(操作方式_可视, false);
  EXPECT_TRUE(window.IsChecked(操作方式_可视));

  window.SetChecked(选择框1, false);
  window.SetChecked(选择框2, true);
  EXPECT_FALSE(window.IsChecked(选择框1));
  EXPECT_TRUE(window.IsChecked(选择框2));
  EXPECT_TRUE(window.IsChecked(选择框8));
}

TEST(MainWindow, ListCellsOutsideTheRowsAreEmptyAndIgnored) {
  MainWindow window;
  const MainWindow::ListedRow listed[] = {{"a.tmp", {}, 0}, {"b.tmp", {}, 0}};
  window.AppendListedRows(kList, listed);
  window.Lock().SetCell(kList, 1, 3, "done");
  window.Lock().SetCell(kList, 2, 0, "nowhere");
  window.Lock().SetCell(kList, -1, 0, "nowhere");
  window.Lock().SetCell(kList, 0, 4, "nowhere");
  EXPECT_EQ(window.RowCount(kList), 2);
  EXPECT_EQ(window.GetCell(kList, 0, 0), "a.tmp");
  EXPECT_EQ(window.GetCell(kList, 0, 1), "tmp");
  EXPECT_EQ(window.GetCell(kList, 1, 3), "done");
  EXPECT_EQ(window.GetCell(kList, 2, 0), "");
  EXPECT_EQ(window.GetCell(kList, 0, 4), "");
  EXPECT_EQ(window.GetCell(kList, -1, 0), "");
}

TEST(MainWindow, ProgressValuesAreClampedTo32767) {
  const struct {
    int max, position;
    int wantMax, wantPosition;
  } cases[] = {{40000, 50000, 32767, 32767}, {-5, -1, 0, 0}, {2, 7, 2, 7}, {32767, 0, 32767, 0}};
  for (const auto& c : cases) {
    MainWindow window;
    window.SetProgressMax(kBar, c.max);
    window.Lock().SetProgressPosition(kBar, c.position);
    EXPECT_EQ(window.Snapshot().progressMax, c.wantMax) << c.max;
    // The stored position is kept; a view shows it clamped into the range.
    EXPECT_EQ(window.Snapshot().progressPosition, c.wantPosition) << c.position;
  }
}

TEST(MainWindow, TellsTheViewOnceUntilItTakesTheChanges) {
  MainWindow window;
  int calls = 0;
  window.SetChangeListener([&calls] { ++calls; });
  window.WriteText(结果_已经删除, "1");
  AppendRow(window, "a.tmp");
  AppendRow(window, "b.tmp");
  EXPECT_EQ(calls, 1);

  WindowChanges changes = window.TakeChanges();
  EXPECT_TRUE(changes.controls.test(Index(结果_已经删除)));
  EXPECT_FALSE(changes.controls.test(Index(结果_清理大小)));
  EXPECT_EQ(changes.rowCount, 2);

  window.Lock().SetCell(kList, 1, 3, "x");
  window.Lock().SetCell(kList, 0, 3, "x");
  EXPECT_EQ(calls, 2);
  changes = window.TakeChanges();
  EXPECT_EQ(changes.firstChangedRow, 0);
  EXPECT_EQ(changes.lastChangedRow, 1);
  EXPECT_EQ(window.TakeChanges().firstChangedRow, -1);
}

// A view that registers after the model has changed, or takes over from a listener that
// was woken and never took the changes, still hears of the next change: it starts from a
// snapshot, which takes nothing.
TEST(MainWindow, ANewListenerIsWokenByTheNextChange) {
  const struct {
    const char* what;
    bool earlierListener;
  } cases[] = {{"changed before any listener", false}, {"the listener before never took the changes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindow window;
    if (c.earlierListener) window.SetChangeListener([] {});
    window.WriteText(结果_已经删除, "1");
    int calls = 0;
    window.SetChangeListener([&calls] { ++calls; });
    EXPECT_EQ(window.Snapshot().values[Index(结果_已经删除)].text, "1");
    window.WriteText(结果_已经删除, "2");
    EXPECT_EQ(calls, 1);
    window.SetChangeListener(nullptr);
  }
}

// The wake-up comes once the change is complete and the model free: the listener could
// read it from any thread, and a read-modify-write held with Lock() wakes the view once,
// at its end.
TEST(MainWindow, WakesTheViewAfterTheLockIsReleased) {
  MainWindow window;
  int calls = 0;
  bool freeForOthers = false;
  std::thread other;
  std::atomic<bool> read{false};
  window.SetChangeListener([&] {
    ++calls;
    other = std::thread([&window, &read] {
      window.ReadText(结果_已经删除);
      read = true;
    });
    for (int waited = 0; waited < 5000 && !read.load(); ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    freeForOthers = read.load();
  });
  {
    auto held = window.Lock();
    held.WriteText(结果_已经删除, "1");
    held.WriteText(结果_清理大小, "2");
    EXPECT_EQ(calls, 0) << "woken while the model was still held";
  }
  other.join();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(freeForOthers) << "the listener ran with the model locked";
  window.SetChangeListener(nullptr);
}

// A run reads the choices for every file, so reading them must never wait for the model:
// while one thread holds it, another still reads every check state, and sees a change made
// through the hold once the hold has made it.
TEST(MainWindow, ChoicesAreReadWithoutWaitingForTheModel) {
  MainWindow window;
  auto held = window.Lock();
  std::atomic<bool> sawDirect{false}, sawVisual{false}, firstRead{false};
  std::thread reader([&] {
    sawDirect = window.IsChecked(操作方式_直接) && !window.CheckedControls().test(Index(操作方式_可视));
    firstRead = true;
    // The radio group is seen whole at every moment: one of the two, never both or none.
    for (;;) {
      const auto checked = window.CheckedControls();
      const bool direct = checked.test(Index(操作方式_直接)), visual = checked.test(Index(操作方式_可视));
      if (direct == visual) return;
      if (visual) break;
    }
    sawVisual = true;
  });
  while (!firstRead.load()) std::this_thread::yield();  // would never end if a read waited for the hold
  held.SetChecked(操作方式_可视, true);
  reader.join();
  EXPECT_TRUE(sawDirect);
  EXPECT_TRUE(sawVisual);
  EXPECT_TRUE(window.IsChecked(操作方式_可视));
}

// What the view is handed is the model at one moment: the values of every control, the
// bar and the row count, with the changed controls and rows marked.
TEST(MainWindow, TakeChangesHandsOverTheValuesOfOneMoment) {
  MainWindow window;
  window.TakeChanges();
  window.WriteText(结果_已经删除, "7");
  window.SetChecked(操作方式_可视, true);
  window.SetProgressMax(kBar, 3);
  window.Lock().SetProgressPosition(kBar, 2);
  AppendRow(window, "a.tmp");
  AppendRow(window, "b.tmp");
  window.Lock().SetCell(kList, 1, 3, "x");

  const WindowChanges changes = window.TakeChanges();
  EXPECT_EQ(changes.values[Index(结果_已经删除)].text, "7");
  EXPECT_EQ(changes.values[Index(结果_大小单位)].text, "Kb");  // unchanged, still handed over
  EXPECT_TRUE(changes.values[Index(操作方式_可视)].checked);
  EXPECT_FALSE(changes.values[Index(操作方式_直接)].checked);
  EXPECT_TRUE(changes.controls.test(Index(操作方式_直接)));
  EXPECT_FALSE(changes.controls.test(Index(结果_大小单位)));
  EXPECT_EQ(changes.progressMax, 3);
  EXPECT_EQ(changes.progressPosition, 2);
  EXPECT_EQ(changes.rowCount, 2);
  EXPECT_EQ(changes.firstChangedRow, 1);
  EXPECT_EQ(changes.lastChangedRow, 1);
  EXPECT_TRUE(window.TakeChanges().controls.none());

  const WindowChanges all = window.Snapshot();
  EXPECT_TRUE(all.controls.all());
  EXPECT_EQ(all.values[Index(结果_已经删除)].text, "7");
  EXPECT_TRUE(window.TakeChanges().controls.none()) << "a snapshot takes no changes";
}

// A view going away clears its listener; a wake-up already running on a worker finishes
// first, so the listener never runs on a view that is gone.
TEST(MainWindow, ClearingTheListenerWaitsForAWakeUpInProgress) {
  MainWindow window;
  std::atomic<bool> inListener{false}, release{false}, cleared{false};
  window.SetChangeListener([&] {
    inListener = true;
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  std::thread worker([&window] { window.WriteText(结果_已经删除, "1"); });
  while (!inListener.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::thread view([&] {
    window.SetChangeListener(nullptr);
    cleared = true;
  });
  // A thread that waits on a lock gives no sign of it. What would show the fault is the
  // clearing returning while the listener still runs: the test waits for that, a while.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (!cleared.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(cleared.load()) << "the listener was cleared while it ran";
  release = true;
  worker.join();
  view.join();
  EXPECT_TRUE(cleared.load());
}

}  // namespace
}  // namespace sweep

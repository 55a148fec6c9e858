#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleaning/cleaning.h"

namespace sweep {
namespace {

using enum Control;
using Row = ShownDeletions::Row;

struct Shown {
  Text count, size, unit;
  int bar;
  std::vector<Text> statuses;
};

Shown Read(const MainWindow& window) {
  Shown shown{window.ReadText(结果_已经删除), window.ReadText(结果_清理大小), window.ReadText(结果_大小单位),
              window.Snapshot().progressPosition, {}};
  for (int row = 0; row < window.RowCount(kList); ++row) shown.statuses.push_back(window.GetCell(kList, row, kStatusColumn));
  return shown;
}

// What a run records, played into a window: files deleted at once (bytes), then listed
// rows done in order.
struct Recorded {
  std::vector<std::int64_t> files;
  std::vector<Row> rows;
};

Shown Play(const Recorded& recorded, ShownDeletions::When when) {
  MainWindow window;
  // Sizes whose texts have many digits, so that a step done twice or out of turn shows.
  std::vector<MainWindow::ListedRow> listed(recorded.rows.size());
  for (std::size_t i = 0; i < listed.size(); ++i)
    listed[i] = {"r" + std::to_string(i) + ".tmp", {}, Kilobytes(static_cast<std::int64_t>(i) * 7777 + 1)};
  window.AppendListedRows(kList, listed);
  {
    ShownDeletions shown(window, when);
    for (std::int64_t bytes : recorded.files) shown.FileDeleted(bytes);
    for (std::size_t i = 0; i < recorded.rows.size(); ++i)
      shown.RecordRowOutcome(static_cast<int>(i), static_cast<int>(i / 10), recorded.rows[i]);
    shown.Finish();
  }
  return Read(window);
}

// Shown by a thread of their own, in batches, the figures come out exactly as when each
// deletion is shown at once: every file through the labels' texts, in order, the units
// moving up on the way, the statuses and the bar those of each row.
TEST(ShownDeletions, InBatchesShowsExactlyWhatAtOnceShows) {
  Recorded many;
  for (int i = 0; i < 30000; ++i) many.files.push_back((i % 97) * 100003 + i);  // past 1024 Mb, into Gb
  for (int i = 0; i < 3000; ++i) many.rows.push_back(i % 13 == 0 ? Row::NotDeleted : i % 29 == 0 ? Row::PassedOver : Row::Deleted);
  const struct {
    const char* what;
    Recorded recorded;
  } cases[] = {
      {"nothing", {}},
      {"one file", {{5000}, {}}},
      {"rows only, one of each", {{}, {Row::Deleted, Row::NotDeleted, Row::PassedOver}}},
      {"many of both", many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Shown atOnce = Play(c.recorded, ShownDeletions::When::AtOnce);
    const Shown batched = Play(c.recorded, ShownDeletions::When::InBatches);
    EXPECT_EQ(batched.count, atOnce.count);
    EXPECT_EQ(batched.size, atOnce.size);
    EXPECT_EQ(batched.unit, atOnce.unit);
    EXPECT_EQ(batched.bar, atOnce.bar);
    EXPECT_EQ(batched.statuses, atOnce.statuses);
    if (!c.recorded.files.empty() || !c.recorded.rows.empty()) {
      EXPECT_NE(atOnce.count, "0");
    }
  }
}

}  // namespace
}  // namespace sweep

// The compact rows give back every cell exactly as it was written, whatever was written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window/row_store.h"

namespace sweep {
namespace {

std::shared_ptr<const platform::FolderPin> Pin(const char* path) {
  return std::make_shared<const platform::FolderPin>(platform::FolderPin{path, {1, 2}});
}

platform::NativeName Native(const Text& text) {
  platform::NativeName native;
  for (char c : text) native += static_cast<platform::NativeName::value_type>(static_cast<unsigned char>(c));
  return native;
}

TEST(RowStore, AListedRowReadsAsTheScanWroteIt) {
  RowStore rows;
  const auto pin = Pin("/junk/");
  const int row = rows.AppendListed("report.tmp", {pin, Native("report.tmp")}, 1953.125f);
  EXPECT_EQ(rows.Get(row, 0), "report.tmp");
  EXPECT_EQ(rows.Get(row, 1), "tmp");
  EXPECT_EQ(rows.Get(row, 2), "1953.13");
  EXPECT_EQ(rows.Get(row, 3), "");
  const RowSource source = rows.Source(row);
  EXPECT_EQ(source.folder, pin);
  EXPECT_EQ(source.name, Native("report.tmp"));
}

// Each cell keeps any text it is given, and the compact form again once it matches.
TEST(RowStore, CellsKeepWhateverTheyAreGiven) {
  const struct {
    int column;
    const char* text;
  } writes[] = {
      {1, "TMP"}, {1, "tmp"}, {1, ""}, {2, "1.5"}, {2, "1953.13"}, {2, ""},
      {3, "删除成功"}, {3, "删除失败"}, {3, ""}, {3, "done"}, {0, "renamed"},
  };
  RowStore rows;
  const int row = rows.AppendListed("a.tmp", {}, 1953.125f);
  rows.AppendListed("b.tmp", {}, 2);  // a neighbour that must not change
  for (const auto& w : writes) {
    rows.Set(row, w.column, w.text);
    EXPECT_EQ(rows.Get(row, w.column), w.text) << "column " << w.column;
  }
  EXPECT_EQ(rows.Get(1, 0), "b.tmp");
  EXPECT_EQ(rows.Get(1, 1), "tmp");
  EXPECT_EQ(rows.Get(1, 2), "2");
  EXPECT_EQ(rows.Get(1, 3), "");
}

// A listed name of any length reads back whole, with its suffix, whether the row holds it
// or it is kept beside the row; so does its source.
TEST(RowStore, ListedNamesOfAnyLengthReadBackWhole) {
  const auto pin = Pin("/junk/");
  for (const bool first : {true, false}) {  // the first row of all, or after others
    RowStore rows;
    if (!first) rows.AppendListed("before.bak", {pin, Native("before.bak")}, 1);
    for (const std::size_t length : {5u, 255u, 510u, 1022u, 1023u, 1024u, 1025u, 5000u, 70000u}) {
      const Text name = Text(length - 4, 'n') + ".tmp";
      const int row = rows.AppendListed(name, {pin, Native(name)}, 2.5f);
      SCOPED_TRACE(testing::Message() << "length " << length << (first ? ", first row" : ""));
      EXPECT_EQ(rows.Get(row, 0), name);
      EXPECT_EQ(rows.Get(row, 1), "tmp");
      EXPECT_EQ(rows.Get(row, 2), "2.5");
      EXPECT_EQ(rows.Source(row).name, Native(name));
      EXPECT_EQ(rows.Source(row).folder, pin);
      rows.Set(row, 3, "删除成功");
      EXPECT_EQ(rows.Get(row, 3), "删除成功");
      EXPECT_EQ(rows.Get(row, 0), name);
    }
    if (!first) {
      EXPECT_EQ(rows.Get(0, 0), "before.bak");
    }
  }
}

// More status texts than one byte counts are kept as texts of their own.
TEST(RowStore, ManyStatusTexts) {
  RowStore rows;
  for (int i = 0; i < 300; ++i) {
    const int row = rows.AppendListed("f" + std::to_string(i), {}, 0);
    rows.Set(row, 3, "status " + std::to_string(i));
  }
  for (int i = 0; i < 300; ++i) EXPECT_EQ(rows.Get(i, 3), "status " + std::to_string(i));
}

// A source the compact row cannot hold (a native name that is not the text, a name too
// long, more folders than it counts) is kept whole.
TEST(RowStore, EverySourceComesBackWhole) {
  RowStore rows;
  const auto pin = Pin("/a/");
  const int plain = rows.AppendListed("name", {}, 0);
  const int other = rows.AppendListed("shown", {pin, Native("native")}, 0);
  const Text longName(70000, 'x');
  const int longRow = rows.AppendListed(longName, {pin, Native(longName)}, 0);
  EXPECT_EQ(rows.Source(plain).folder, nullptr);
  EXPECT_EQ(rows.Source(plain).name, platform::NativeName());
  EXPECT_EQ(rows.Get(other, 0), "shown");
  EXPECT_EQ(rows.Source(other).name, Native("native"));
  EXPECT_EQ(rows.Source(other).folder, pin);
  EXPECT_EQ(rows.Get(longRow, 0), longName);
  EXPECT_EQ(rows.Source(longRow).name, Native(longName));
  EXPECT_EQ(rows.Get(longRow, 1), "xxx");

  std::vector<std::shared_ptr<const platform::FolderPin>> pins;
  for (int i = 0; i < 70000; ++i) {
    pins.push_back(Pin("/many/"));
    rows.AppendListed("n", {pins.back(), Native("n")}, 0);
  }
  for (int i = 0; i < 70000; ++i) ASSERT_EQ(rows.Source(3 + i).folder, pins[static_cast<std::size_t>(i)]) << i;

  // One source reused row after row, as the list deletion reads them, comes out each time
  // as a fresh one would: nothing of the row before stays in it.
  const int compact = rows.AppendListed("c", {pin, Native("c")}, 0);
  RowSource reused{Pin("/stale/"), Native("a stale name, longer than some")};
  for (int row : {compact, plain, other, compact, longRow, plain, 3, compact}) {
    rows.CopySource(row, reused);
    EXPECT_EQ(reused.folder, rows.Source(row).folder) << row;
    EXPECT_EQ(reused.name, rows.Source(row).name) << row;
  }
}

}  // namespace
}  // namespace sweep

// The list's rows, kept small: a row costs 12 bytes beyond its name, so a million rows fit
// in a few tens of megabytes. The cells a scan writes are not stored as texts but as what
// they are made from, and made when they are read: the suffix from the name, the size
// column from the single-precision size it prints, the status as one byte of a table of
// the status texts. Any other text a cell is given is kept as it is. Not thread-safe:
// MainWindow guards it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"

namespace sweep {

// Where a listed row's file lives: the folder it was listed from (pinned by identity,
// not held open) and the file's native name.
struct RowSource {
  std::shared_ptr<const platform::FolderPin> folder;
  platform::NativeName name;
};

inline constexpr int kRowColumns = 4;

class RowStore {
 public:
  RowStore();
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  int Count() const;

  // A row as a scan lists a file: the name, its last three bytes, and the size printed
  // in the size column's form; its index.
  int AppendListed(const Text& name, const RowSource& source, float kilobytes);

  // The row and column exist.
  void Set(int row, int column, const Text& text);
  Text Get(int row, int column) const;
  RowSource Source(int row) const;
  // The same into `into`, reusing what it holds: no allocation once its name has room.
  void CopySource(int row, RowSource& into) const;

 private:
  struct Row;
  class Arena;

  int Add(const Text& name, const RowSource& source);
  Text Name(const Row& row) const;
  std::uint64_t Key(int row, int column) const { return static_cast<std::uint64_t>(row) * kRowColumns + column; }

  std::deque<Row> rows_;
  std::unique_ptr<Arena> names_;
  // The folders rows were listed from, each once; a row holds its folder's place here.
  std::vector<std::shared_ptr<const platform::FolderPin>> folders_;
  std::unordered_map<const platform::FolderPin*, std::uint16_t> folderPlaces_;
  const platform::FolderPin* lastFolder_ = nullptr;  // the last row's folder, and its place
  std::uint16_t lastPlace_ = 0;
  std::vector<Text> statuses_;                           // the status texts; 0 is the empty one
  std::unordered_map<std::uint64_t, Text> texts_;        // cells given a text of their own
  std::unordered_map<int, RowSource> otherSources_;      // sources the compact row cannot hold
};

}  // namespace sweep

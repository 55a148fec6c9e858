// Cleaning a folder: which files go, deleting or listing them, and the figures shown for
// what was deleted.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cleaning/single_writer_ring.h"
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

// The three labels a deletion changes, as texts apart from the model, so that the figures
// can be worked out without holding it. Reads and writes only those three controls.
struct FigureTexts {
  Text count, size, unit;

  static FigureTexts Read(const MainWindow::Held& window);
  // Writes the texts that differ from `shown`, what the labels hold now.
  void Write(MainWindow::Held& window, const FigureTexts& shown) const;
  bool operator==(const FigureTexts&) const = default;
};

// One file more in the count of deleted files: the count's text read, one added, and
// written back.
void CountDeletion(FigureTexts& figures);
// Adds one file's freed size, in whole kilobytes, to the freed size in its unit, and
// moves the unit up (Kb, Mb, Gb) when the total passes 1024.
void AddFreedSize(FigureTexts& figures, std::int64_t kilobytes);

// What each deletion of a run shows in the window, written into the model in the order
// the files went: the count and the freed size, through their labels' texts one file at
// a time, and for a listed row its status and the bar. The run is the labels' only
// writer.
//
// AtOnce, each is shown on the recording thread before the call that records it returns.
// InBatches, a thread of its own shows them a few milliseconds later, in batches: the
// texts are worked out without the model held and written at one go, so that the run's
// thread does nothing for a file but list and delete it, and the window's thread never
// waits for the arithmetic. Finish (and the destructor) returns once everything recorded
// is shown; nothing may be recorded after it.
class ShownDeletions {
 public:
  enum class When { AtOnce, InBatches };
  enum class Row { Deleted, NotDeleted, PassedOver };

  ShownDeletions(MainWindow& window, When when);
  ~ShownDeletions();
  ShownDeletions(const ShownDeletions&) = delete;
  ShownDeletions& operator=(const ShownDeletions&) = delete;

  // A file the scan deleted at once, of that many bytes.
  void FileDeleted(std::int64_t bytes);
  // What became of a listed row, the bar then at `bar`. A deleted row's size is the one
  // its size column shows.
  void RecordRowOutcome(int row, int bar, Row outcome);
  // Called on the thread that records.
  void Finish();
  // For tests: called on the recording thread after each deletion or row is recorded.
  void SetAfterEachRecord(std::function<void()> hook) { afterEachRecord_ = std::move(hook); }

 private:
  struct Entry {
    std::int64_t bytes;
    int row;  // -1 for a file the scan deleted
    int bar;
    Row outcome;
  };

  // Room for a few milliseconds of deletions at the fastest: a full ring means the
  // showing thread was kept from running, and the recording thread waits for it.
  static constexpr std::size_t kRingSize = std::size_t{1} << 13;

  void Record(const Entry& entry);
  void PushWaitingForRoom(const Entry& entry);
  void ShowBatchesUntilFinished();
  void Show(const std::vector<Entry>& entries);

  MainWindow& window_;
  const When when_;
  bool finished_ = false;  // the recording thread's own
  std::function<void()> afterEachRecord_;

  // InBatches only. The recording thread pushes into the ring; the showing thread takes
  // it whole every few milliseconds, or at once when woken for room or for the end.
  std::unique_ptr<SingleWriterRing<Entry, kRingSize>> ring_;
  std::mutex mutex_;
  std::condition_variable wake_;      // the showing thread's
  std::condition_variable roomMade_;  // the recording thread's, while the ring is full
  bool finishing_ = false;            // under mutex_
  bool roomWanted_ = false;           // under mutex_
  std::thread thread_;
};

// Keeps files that were modified lately where they are, so that a clean left in a timer
// never takes a file another program is still writing: a file modified after
// `keepModifiedAfter` is not listed, not counted and not deleted. Without it, age plays
// no part. The time is read from the open folder as the decision is made for each file,
// in the same look as its size, and read again just before a listed file is deleted.
struct AgeGuard {
  std::optional<platform::FileTime> keepModifiedAfter;

  bool On() const { return keepModifiedAfter.has_value(); }
  // The time after which a modified file stays, or nullptr without the guard.
  const platform::FileTime* KeepModifiedAfter() const { return On() ? &*keepModifiedAfter : nullptr; }
  // True when a file of that last modification stays.
  bool Keeps(platform::FileTime modified) const { return On() && modified > *keepModifiedAfter; }
};

// Goes through the opened folder's files once: each that TypeFilter takes is deleted at
// once in direct mode, or listed with its suffix and size in visual mode, the row pinned
// to this folder. The mode and the types are read again for every file. Stops before the
// next file once stop is set. A deletion is shown through `shown`; without it, at once.
// Listed rows reach the window some tens at a time, each within a few milliseconds, and
// all of them before the scan returns. A file the guard keeps is passed over.
void FolderScan(MainWindow& window, platform::Folder& folder, const std::atomic<bool>& stop,
                ShownDeletions& shown, const AgeGuard& guard = {});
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
// Stops before the next row once stop is set. Each row is shown through `shown`; without
// it, at once. A file that the guard keeps now (modified since it was listed) stays, and
// its row is passed over with its status left as it was.
void DeleteListed(MainWindow& window, RunFolders& folders, const std::atomic<bool>& stop,
                  ShownDeletions& shown, const AgeGuard& guard = {});
void DeleteListed(MainWindow& window, RunFolders& folders, const std::atomic<bool>& stop);

}  // namespace sweep

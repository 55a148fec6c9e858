#include <cassert>
#include <chrono>
#include <utility>

#include "cleaning/cleaning.h"

namespace sweep {

namespace {

constexpr Control kBar = Control::结果_删除进度;

// How long recorded deletions wait to be shown: far below the window's refresh, and long
// enough that a batch holds some hundreds of files.
constexpr std::chrono::milliseconds kShowEvery{4};

}  // namespace

ShownDeletions::ShownDeletions(MainWindow& window, When when) : window_(window), when_(when) {
  if (when_ == When::InBatches) {
    ring_ = std::make_unique<SingleWriterRing<Entry, kRingSize>>();
    thread_ = std::thread(&ShownDeletions::ShowBatchesUntilFinished, this);
  }
}

ShownDeletions::~ShownDeletions() { Finish(); }

void ShownDeletions::FileDeleted(std::int64_t bytes) { Record({bytes, -1, 0, Row::Deleted}); }

void ShownDeletions::RecordRowOutcome(int row, int bar, Row outcome) { Record({0, row, bar, outcome}); }

void ShownDeletions::Record(const Entry& entry) {
  assert(!finished_ && "recorded after Finish");
  switch (when_) {
    case When::AtOnce: Show({entry}); break;
    case When::InBatches: PushWaitingForRoom(entry); break;
  }
  if (afterEachRecord_) afterEachRecord_();
}

void ShownDeletions::PushWaitingForRoom(const Entry& entry) {
  if (ring_->TryPush(entry)) return;
  {
    std::unique_lock lock(mutex_);
    roomWanted_ = true;
    wake_.notify_one();
    roomMade_.wait(lock, [this] { return !roomWanted_; });
  }
  // The showing thread has taken the whole ring, and nothing but this thread fills it.
  ring_->TryPush(entry);
}

void ShownDeletions::Finish() {
  if (std::exchange(finished_, true) || when_ == When::AtOnce) return;
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ShownDeletions::ShowBatchesUntilFinished() {
  // Below the window's thread, as the run is.
  platform::RunInBackground();
  std::vector<Entry> batch;
  batch.reserve(kRingSize);
  for (bool last = false; !last;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, kShowEvery, [this] { return finishing_ || roomWanted_; });
      // Once Finish has been called nothing more is recorded, so this batch is the last.
      last = finishing_;
      ring_->TakeAll(batch);
      if (std::exchange(roomWanted_, false)) roomMade_.notify_one();
    }
    if (!batch.empty()) Show(batch);
    batch.clear();
  }
}

void ShownDeletions::Show(const std::vector<Entry>& entries) {
  // A deleted row's size is read as its column prints it. Each row is read in a hold of
  // its own, so that the run's thread, which reads its next row meanwhile, never waits
  // for a whole batch's printing.
  std::vector<Text> sizes;
  for (const Entry& entry : entries)
    if (entry.row >= 0 && entry.outcome == Row::Deleted) sizes.push_back(window_.GetCell(kList, entry.row, kSizeColumn));

  // Each file in turn through the labels' texts, as the window has always counted. Nothing
  // else writes them, so they are worked out without the model held; only the last texts
  // of the batch are written, since nobody sees the model meanwhile.
  const FigureTexts before = FigureTexts::Read(window_.Lock());
  FigureTexts after = before;
  auto size = sizes.begin();
  for (const Entry& entry : entries) {
    if (entry.outcome != Row::Deleted) continue;
    CountDeletion(after);
    // A listed file adds the size its row shows; a file deleted at once its whole
    // kilobytes.
    AddFreedSize(after, entry.row >= 0 ? Truncate(TextToReal(*size++)) : Truncate(Kilobytes(entry.bytes)));
  }
  auto held = window_.Lock();
  after.Write(held, before);
  for (const Entry& entry : entries) {
    if (entry.row < 0) continue;
    held.SetProgressPosition(kBar, entry.bar);
    if (entry.outcome != Row::PassedOver)
      held.SetCell(kList, entry.row, kStatusColumn, entry.outcome == Row::Deleted ? DeletedStatus() : NotDeletedStatus());
  }
}

}  // namespace sweep

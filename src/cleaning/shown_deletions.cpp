#include <chrono>

#include "cleaning/cleaning.h"

namespace sweep {

namespace {

constexpr Control kBar = Control::结果_删除进度;

// How long recorded deletions wait to be shown: far below the window's refresh, and long
// enough that a batch holds some hundreds of files.
constexpr std::chrono::milliseconds kShowEvery{4};

}  // namespace

ShownDeletions::ShownDeletions(MainWindow& window, When when) : window_(window) {
  if (when == When::Soon) {
    ring_ = std::make_unique<Entry[]>(kRingSize);
    thread_ = std::thread(&ShownDeletions::ShowSoon, this);
  }
}

ShownDeletions::~ShownDeletions() { Finish(); }

void ShownDeletions::FileDeleted(std::int64_t bytes) { Record({bytes, -1, 0, Row::Deleted}); }

void ShownDeletions::RowDone(int row, int bar, Row outcome) { Record({0, row, bar, outcome}); }

void ShownDeletions::Record(const Entry& entry) {
  if (!thread_.joinable()) {
    Show({entry});
  } else {
    const std::size_t written = written_.load(std::memory_order_relaxed);
    if (written - takenSeen_ == kRingSize) WaitForRoom(written);
    ring_[written % kRingSize] = entry;
    written_.store(written + 1, std::memory_order_release);
  }
  if (afterEachRecord_) afterEachRecord_();
}

void ShownDeletions::WaitForRoom(std::size_t written) {
  takenSeen_ = taken_.load(std::memory_order_acquire);
  if (written - takenSeen_ < kRingSize) return;
  {
    std::lock_guard lock(mutex_);
    roomWanted_ = true;
  }
  wake_.notify_one();
  // The showing thread takes the whole ring at once, well within a few milliseconds.
  while (written - takenSeen_ == kRingSize) {
    std::this_thread::yield();
    takenSeen_ = taken_.load(std::memory_order_acquire);
  }
}

void ShownDeletions::Finish() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    finish_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ShownDeletions::ShowSoon() {
  // Below the window's thread, as the run is.
  platform::RunInBackground();
  std::vector<Entry> batch;
  batch.reserve(kRingSize);
  for (;;) {
    bool last = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, kShowEvery, [this] { return finish_ || roomWanted_; });
      roomWanted_ = false;
      // Once Finish has been called nothing more is recorded, so this batch is the last.
      last = finish_;
    }
    const std::size_t taken = taken_.load(std::memory_order_relaxed);
    const std::size_t written = written_.load(std::memory_order_acquire);
    for (std::size_t i = taken; i != written; ++i) batch.push_back(ring_[i % kRingSize]);
    taken_.store(written, std::memory_order_release);
    if (!batch.empty()) Show(batch);
    batch.clear();
    if (last) return;
  }
}

void ShownDeletions::Show(const std::vector<Entry>& entries) {
  // Each file in turn through the labels' texts, as the window has always counted; only the
  // last texts of the batch are written, since nobody sees the model meanwhile.
  const auto work = [&entries](FigureTexts figures, const std::vector<Text>& sizes) {
    auto size = sizes.begin();
    for (const Entry& entry : entries) {
      if (entry.outcome != Row::Deleted) continue;
      CountDeletion(figures);
      // A listed file adds the size its row shows; a file deleted at once its whole
      // kilobytes.
      AddFreedSize(figures, entry.row >= 0 ? Truncate(TextToReal(*size++)) : Truncate(Kilobytes(entry.bytes)));
    }
    return figures;
  };
  // A deleted row's size is read as its column prints it. Each row is read in a hold of
  // its own, so that the run's thread, which reads its next row meanwhile, never waits
  // for a whole batch's printing.
  std::vector<Text> sizes;
  for (const Entry& entry : entries)
    if (entry.row >= 0 && entry.outcome == Row::Deleted) sizes.push_back(window_.GetCell(kList, entry.row, kSizeColumn));

  FigureTexts before = FigureTexts::Read(window_.Lock());
  FigureTexts after = work(before, sizes);
  auto held = window_.Lock();
  // Another writer came between: the batch counts on from what it wrote, with the model held.
  if (FigureTexts::Read(held) != before) {
    before = FigureTexts::Read(held);
    after = work(before, sizes);
  }
  after.Write(held, before);
  for (const Entry& entry : entries) {
    if (entry.row < 0) continue;
    held.SetProgressPosition(kBar, entry.bar);
    if (entry.outcome != Row::PassedOver)
      held.SetCell(kList, entry.row, kStatusColumn, entry.outcome == Row::Deleted ? DeletedStatus() : NotDeletedStatus());
  }
}

}  // namespace sweep

#include "witness.h"

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <thread>

namespace sweep::bench {

namespace {

constexpr std::int64_t kSleepNs = 1000000;
// A wake-up later than this is a stall. An idle machine wakes a real-time sleeper some
// tens of microseconds late; a millisecond more is something that stopped it.
constexpr std::int64_t kLateNs = 1000000;
// Room for a stall every 2 ms of a run of over two minutes.
constexpr std::size_t kMostStalls = std::size_t{1} << 16;

std::int64_t Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace

// Written by the witness process only, read by the benchmark once it has stopped it; the
// count is moved after each stall is written, so a stall is whole whenever the witness
// is stopped.
struct Witness::Shared {
  std::atomic<bool> asleep{false};  // set once it sleeps at its priority
  bool fifo = false;
  int refusal = 0;  // errno of the refused SCHED_FIFO
  std::atomic<std::size_t> count{0};
  Span stalls[kMostStalls];
};

Witness::Witness() {
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    priority_ = std::string("none: no shared memory, ") + std::strerror(errno);
    return;
  }
  shared_ = new (memory) Shared;
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    sched_param highest{};
    highest.sched_priority = sched_get_priority_max(SCHED_FIFO);
    shared_->fifo = sched_setscheduler(0, SCHED_FIFO, &highest) == 0;
    if (!shared_->fifo) shared_->refusal = errno;
    shared_->asleep.store(true, std::memory_order_release);
    const timespec sleep{0, kSleepNs};
    for (;;) {
      const std::int64_t asleep = Now();
      nanosleep(&sleep, nullptr);
      const std::int64_t late = Now() - asleep - kSleepNs;
      const std::size_t n = shared_->count.load(std::memory_order_relaxed);
      if (late <= kLateNs || n == kMostStalls) continue;
      shared_->stalls[n] = {asleep + kSleepNs, late};
      shared_->count.store(n + 1, std::memory_order_release);
    }
  }
  if (pid_ < 0) {
    priority_ = std::string("none: cannot start it, ") + std::strerror(errno);
    return;
  }
  while (!shared_->asleep.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(100));
  priority_ = shared_->fifo
                  ? "SCHED_FIFO"
                  : std::string("ordinary priority (SCHED_FIFO refused: ") + std::strerror(shared_->refusal) + ")";
}

Witness::~Witness() {
  Stop();
  if (shared_) munmap(shared_, sizeof(Shared));
}

std::vector<Span> Witness::Stop() {
  if (pid_ <= 0) return {};
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  const std::size_t n = shared_->count.load(std::memory_order_acquire);
  return std::vector<Span>(shared_->stalls, shared_->stalls + n);
}

std::vector<Span> GapsPrinted(const std::string& output) {
  std::vector<Span> gaps;
  std::istringstream lines(output);
  for (std::string word; lines >> word;) {
    Span gap;
    if (word == "gap" && lines >> gap.startNs >> gap.lengthNs) gaps.push_back(gap);
  }
  return gaps;
}

Watched Compare(const std::vector<Span>& gaps, const std::vector<Span>& stalls) {
  Watched watched;
  if (gaps.empty()) watched.gapOwnMaxMs = std::numeric_limits<double>::quiet_NaN();
  for (const Span& stall : stalls) watched.witnessMaxMs = std::max(watched.witnessMaxMs, stall.lengthNs / 1e6);
  for (const Span& gap : gaps) {
    const bool overlapped = std::any_of(stalls.begin(), stalls.end(), [&gap](const Span& stall) {
      return stall.startNs < gap.EndNs() && gap.startNs < stall.EndNs();
    });
    if (!overlapped) watched.gapOwnMaxMs = std::max(watched.gapOwnMaxMs, gap.lengthNs / 1e6);
  }
  return watched;
}

}  // namespace sweep::bench

// The witness: a process of the benchmark's own, not the program's, that does nothing but
// sleep 1 ms at a time while a contender runs, at real-time priority when the system
// allows it. These machines stop now and then for tens of milliseconds whatever runs; a
// wake-up of the witness that comes late shows such a stall. A gap of the window's event
// loop that no stall overlaps is the program's own.
//
// Every time is on CLOCK_MONOTONIC, in nanoseconds, which is what the Qt child's
// steady_clock reads on Linux.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sweep::bench {

// A stretch of time: a late wake-up of the witness (from when it was due), or a gap of
// the window's event loop (from its last tick).
struct Span {
  std::int64_t startNs = 0;
  std::int64_t lengthNs = 0;
  std::int64_t EndNs() const { return startNs + lengthNs; }
};

class Witness {
 public:
  // Starts watching, in a process of its own, and returns once it sleeps at its priority.
  Witness();
  ~Witness();
  Witness(const Witness&) = delete;
  Witness& operator=(const Witness&) = delete;

  // Ends the watch and hands over every late wake-up, in order.
  std::vector<Span> Stop();
  // How the witness sleeps: "SCHED_FIFO", or the ordinary priority it fell back to and why.
  const std::string& Priority() const { return priority_; }

 private:
  struct Shared;
  Shared* shared_ = nullptr;
  pid_t pid_ = -1;
  std::string priority_;
};

// The gaps a child printed, one "gap START_NS LENGTH_NS" line each.
std::vector<Span> GapsPrinted(const std::string& output);

// A window run's gaps beside the witness's stalls over the same run.
struct Watched {
  double witnessMaxMs = 0;  // the witness's longest stall
  double gapOwnMaxMs = 0;   // the longest gap that no stall overlaps; NaN without gaps
};
Watched Compare(const std::vector<Span>& gaps, const std::vector<Span>& stalls);

}  // namespace sweep::bench

// What a benchmark child reports: one timed run of the real program in its real window
// over a folder, written as key=value lines on standard output for the benchmark to read.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "text/text.h"

namespace sweep::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The gaps between the ticks of a timer on the window's thread: how long the window went
// without answering.
class Gaps {
 public:
  void Tick() {
    const Clock::time_point now = Clock::now();
    if (last_ != Clock::time_point()) {
      gaps_.push_back(Milliseconds(now - last_));
      starts_.push_back(last_);
    }
    last_ = now;
  }
  // Every gap as a "gap START_NS LENGTH_NS" line, on the steady clock, for the benchmark
  // to set beside its witness (witness.h): on Linux that clock is CLOCK_MONOTONIC.
  void PrintEach() const {
    for (std::size_t i = 0; i < gaps_.size(); ++i)
      std::printf("gap %lld %lld\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(starts_[i].time_since_epoch()).count()),
                  static_cast<long long>(gaps_[i] * 1e6));
  }
  double Max() const { return gaps_.empty() ? 0 : *std::max_element(gaps_.begin(), gaps_.end()); }
  double Percentile99() const {
    if (gaps_.empty()) return 0;
    std::vector<double> sorted = gaps_;
    const std::size_t at = (sorted.size() * 99) / 100;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    return sorted[at];
  }

 private:
  Clock::time_point last_;
  std::vector<double> gaps_;
  std::vector<Clock::time_point> starts_;
};

inline void Report(const char* key, double value) { std::printf("%s=%.3f\n", key, value); }
inline void Report(const char* key, long long value) { std::printf("%s=%lld\n", key, value); }

// What a run left: its time, the window's gaps, the rows it listed and the count it shows.
inline void ReportRun(Program& program, const Gaps& gaps, Clock::duration took) {
  Report("run_ms", Milliseconds(took));
  Report("gap_p99_ms", gaps.Percentile99());
  Report("gap_max_ms", gaps.Max());
  Report("rows", static_cast<long long>(program.window().RowCount(Control::结果_文件列表)));
  Report("count", static_cast<long long>(TextToInteger(program.window().ReadText(Control::结果_已经删除))));
}

}  // namespace sweep::bench

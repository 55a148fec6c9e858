/*
 * Times the program against Win32-only floor children and prints the results. Each round holds
 * five times in milliseconds: find, the two floors, and the program's direct and visual runs.
 * Every round is printed in seconds beside four ratios: the program's runs over find, and over the
 * better floor of that same round. A median row follows, and then a single summary line that
 * scripts can read.
 */
#include "win32_floors.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace sweep::bench {

// Copies the options and points `win32Child` at sweep_bench_floor.exe in the child's own
// directory, so /b/child.exe becomes /b/sweep_bench_floor.exe; ChildCommand then builds the
// command line as usual.
std::vector<std::string> Win32FloorCommand(const Options& options, const std::string& floor,
                                           const std::filesystem::path& folder) {
  Options floorOptions = options;
  floorOptions.win32Child =
      (std::filesystem::path(options.win32Child).parent_path() / "sweep_bench_floor.exe").string();
  return ChildCommand(floorOptions, floor, folder);
}

namespace {

// The better of the two floors: what the program could cost at least.
double Best(const Win32FloorRound& r) { return std::min(r.listed, r.handle); }

// The program's runs over find and over the better floor.
struct Ratios {
  double directFind = 0, directFloor = 0, visualFind = 0, visualFloor = 0;
};

// Taken within one round; a zero find or floor time gives an infinite or NaN ratio.
Ratios RatiosOf(const Win32FloorRound& r) {
  return {r.direct / r.find, r.direct / Best(r), r.visual / r.find, r.visual / Best(r)};
}

// Sorts a copy of the values; an empty list gives 0, and an even count averages the two middle
// values, so {1,3,5,7} gives 4.
double MedianOf(const std::vector<Win32FloorRound>& rounds, const std::function<double(const Win32FloorRound&)>& f) {
  std::vector<double> values;
  for (const Win32FloorRound& r : rounds) values.push_back(f(r));
  std::sort(values.begin(), values.end());
  if (values.empty()) return 0;
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Times are divided by 1000 to print seconds; ratios are printed as they are.
void PrintLine(const std::string& label, const Win32FloorRound& r, const Ratios& ratios) {
  std::printf("%-7s %8.3f %8.3f %8.3f %8.3f %8.3f %9.2f %9.2f %9.2f %9.2f\n", label.c_str(), r.find / 1000,
              r.listed / 1000, r.handle / 1000, r.direct / 1000, r.visual / 1000, ratios.directFind,
              ratios.directFloor, ratios.visualFind, ratios.visualFloor);
}

}  // namespace

void PrintWin32Floors(const std::vector<Win32FloorRound>& rounds) {
  std::printf("\nthe Win32 program against Win32 floors under the same Wine (listed: FindFirstFileExW and "
              "DeleteFileW; handle: one open a file); floor = the better of the two in each round\n\n");
  std::printf("%-7s %8s %8s %8s %8s %8s %9s %9s %9s %9s\n", "round", "find s", "listed s", "handle s", "direct s",
              "visual s", "dir/find", "dir/floor", "vis/find", "vis/floor");
  for (std::size_t i = 0; i < rounds.size(); ++i) PrintLine(std::to_string(i + 1), rounds[i], RatiosOf(rounds[i]));
  const auto median = [&rounds](const std::function<double(const Win32FloorRound&)>& f) {
    return MedianOf(rounds, f);
  };
  // Medians of per-round ratios, not ratios of medians: rounds (find 1, direct 2) and (find 4,
  // direct 4) give per-round ratios 2 and 1, so 1.5, whereas the medians 3 over 2.5 would give
  // 1.2.
  const Ratios ratios{median([](const Win32FloorRound& r) { return RatiosOf(r).directFind; }),
                      median([](const Win32FloorRound& r) { return RatiosOf(r).directFloor; }),
                      median([](const Win32FloorRound& r) { return RatiosOf(r).visualFind; }),
                      median([](const Win32FloorRound& r) { return RatiosOf(r).visualFloor; })};
  // Each time here is its own column's median, so the row need not match any one round, and its
  // ratio columns are not quotients of its times.
  PrintLine("median",
            {median(&Win32FloorRound::find), median(&Win32FloorRound::listed), median(&Win32FloorRound::handle),
             median(&Win32FloorRound::direct), median(&Win32FloorRound::visual)},
            ratios);
  std::printf("summary_win32 direct_vs_floor=%.2f visual_vs_floor=%.2f direct_vs_find=%.2f visual_vs_find=%.2f "
              "listed_vs_find=%.2f handle_vs_find=%.2f\n",
              ratios.directFloor, ratios.visualFloor, ratios.directFind, ratios.visualFind,
              median([](const Win32FloorRound& r) { return r.listed / r.find; }),
              median([](const Win32FloorRound& r) { return r.handle / r.find; }));
}

}  // namespace sweep::bench

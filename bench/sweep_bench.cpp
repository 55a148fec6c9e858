// The benchmark: how close a run of FolderSweep, with its window attached and showing the
// run, comes to the cost of the deletions themselves.
//
//   sweep_bench [--files N] [--runs R] [--dir PARENT] [--view qt|win32] [--win32-child EXE]
//
// It makes a folder of N files (100,000 by default): about half of them junk by the
// starting choices (.tmp in mixed case, and names without a suffix), the rest .txt, .dat
// and other types that must stay, names of varied length, some in Chinese. On fresh,
// identical copies of that folder it then times, each in a process of its own:
//   find FOLDER -maxdepth 1 -type f ( -iname '*.tmp' -o ! -name '*.*' ) -delete
// the floor, the program's system calls alone (floor.h), with and without the size read and
// in a visual run's two passes;
// a direct run and a visual run of the real program, in its real window (Qt offscreen, or
// with --view win32 the Windows program under Wine), the list following the run; and an
// empty window, for the start-up time and the memory a window costs before any row. After
// each run it checks that exactly the junk went and every other file stayed, and fails
// loudly if not.
//
// It does that R times (5 by default), each round in a turned order, since on a shared
// machine one run of anything wanders by a third. It prints every round, then the
// medians, the ratios taken within each round; the window's gaps are the worst of all the
// rounds. The last line sums it up for scripts.
//
// While each contender runs, the witness (witness.h) records when the machine stopped
// every program, so that each window run's longest gap can be set beside the witness's
// longest stall and the longest gap that no stall overlaps.
//
// The planned folder and its check are in planned_folder.h, the child processes and their
// reports in child_process.h and bench_child.h, the Qt child in qt_child.h; this file
// holds the order of the contenders and the table.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "floor.h"
#include "planned_folder.h"
#include "qt_child.h"
#include "witness.h"
#include "win32_floors.h"

namespace fs = std::filesystem;
using namespace sweep::bench;

namespace {

// One round: every contender once, each on a fresh copy of the planned folder.
struct Round {
  Outcome find, floor, floorNoSize, floorTwoPass, empty, direct, visual;
  Watched directWatched, visualWatched;
  Outcome win32Floors[std::size(kWin32Floors)];  // with --view win32

  double FindMs() const { return find.wallMs; }
  double FloorMs() const { return Said(floor, "run_ms"); }
  double NoSizeMs() const { return Said(floorNoSize, "run_ms"); }
  double TwoPassMs() const { return Said(floorTwoPass, "run_ms"); }
  double DirectMs() const { return Said(direct, "run_ms"); }
  double VisualMs() const { return Said(visual, "run_ms"); }
  static double Said(const Outcome& o, const char* key) {
    const auto found = o.said.find(key);
    return found == o.said.end() ? 0 : found->second;
  }
  double StartupMs() const {
    // The Windows child measures its own start-up; the Qt child reports when it painted.
    if (empty.said.count("startup_ms")) return Said(empty, "startup_ms");
    return (Said(empty, "first_paint_ns") - std::chrono::duration<double, std::nano>(empty.spawned.time_since_epoch()).count()) / 1e6;
  }
};

struct Plan {
  Options options;
  std::vector<PlannedFile> files;
  int junk = 0;
  fs::path root;
};

// Runs one contender on a fresh copy with the witness watching, checks what it left, and
// removes the copy. A window run's gaps are set beside the witness's stalls in `watched`.
bool Contend(const Plan& plan, const char* mode, const std::vector<std::string>& command, Outcome& outcome,
             bool counts, Watched* watched = nullptr) {
  const fs::path folder = plan.root / mode;
  bool ok = MakeFolder(folder, plan.files);
  if (ok) {
    Witness witness;
    ok = Spawn(command, outcome);
    const std::vector<Span> stalls = witness.Stop();
    if (watched) *watched = Compare(GapsPrinted(outcome.output), stalls);
  }
  ok = ok && Check(folder, plan.files, mode);
  if (ok && counts && Round::Said(outcome, "count") != plan.junk) {
    std::fprintf(stderr, "FAILED: %s counted %.0f files, %d went\n", mode, Round::Said(outcome, "count"), plan.junk);
    ok = false;
  }
  fs::remove_all(folder);
  Settle();
  return ok;
}

bool RunRound(const Plan& plan, int round, Round& r) {
  const Options& o = plan.options;
  const auto folder = [&plan](const char* mode) { return plan.root / mode; };
  std::vector<std::function<bool()>> contenders = {
      [&] {
        return Contend(plan, "find",
                       {"find", folder("find").string(), "-maxdepth", "1", "-type", "f", "(", "-iname", "*.tmp", "-o",
                        "!", "-name", "*.*", ")", "-delete"},
                       r.find, false);
      },
      [&] { return Contend(plan, "floor", SelfCommand("floor", folder("floor")), r.floor, true); },
      [&] {
        return Contend(plan, "floor-nosize", SelfCommand("floor-nosize", folder("floor-nosize")), r.floorNoSize, true);
      },
      [&] {
        return Contend(plan, "floor-twopass", SelfCommand("floor-twopass", folder("floor-twopass")), r.floorTwoPass,
                       true);
      },
      // The empty window: start-up, and the memory of a window without rows.
      [&] { return Spawn(ChildCommand(o, "empty", plan.root), r.empty); },
      [&] {
        return Contend(plan, "direct", ChildCommand(o, "direct", folder("direct")), r.direct, true, &r.directWatched);
      },
      [&] {
        return Contend(plan, "visual", ChildCommand(o, "visual", folder("visual")), r.visual, true, &r.visualWatched);
      },
  };
  if (o.win32)
    for (std::size_t i = 0; i < std::size(kWin32Floors); ++i)
      contenders.push_back([&, i] {
        const std::string mode = std::string("win32-") + kWin32Floors[i];
        return Contend(plan, mode.c_str(), Win32FloorCommand(o, kWin32Floors[i], folder(mode.c_str())),
                       r.win32Floors[i], true);
      });
  // Each round starts one contender further on, so none always follows the same one.
  const std::size_t n = contenders.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!contenders[(i + static_cast<std::size_t>(round)) % n]()) return false;
  for (Outcome* out : {&r.empty, &r.direct, &r.visual}) out->peakKb = static_cast<long>(Round::Said(*out, "peak_kb"));
  return true;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double MedianOf(const std::vector<Round>& rounds, const std::function<double(const Round&)>& figure) {
  std::vector<double> values;
  for (const Round& r : rounds) values.push_back(figure(r));
  return Median(values);
}

double WorstOf(const std::vector<Round>& rounds, const std::function<double(const Round&)>& figure) {
  double worst = 0;
  for (const Round& r : rounds) worst = std::max(worst, figure(r));
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && !std::strcmp(argv[1], "--child")) {
    const std::string mode = argv[2];
    const std::string folder = argc >= 5 ? argv[4] : "";
    if (mode == "floor") return FloorChild(folder, FloorKind::Sized);
    if (mode == "floor-nosize") return FloorChild(folder, FloorKind::NoSize);
    if (mode == "floor-twopass") return FloorChild(folder, FloorKind::TwoPass);
    return QtChild(argc, argv, mode, folder);
  }
  Plan plan;
  Options& options = plan.options;
  options.win32Child = (fs::canonical("/proc/self/exe").parent_path() / "../windows/sweep_bench_child.exe").string();
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--files")) options.files = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs")) options.runs = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--dir")) options.dir = argv[i + 1];
    else if (!std::strcmp(argv[i], "--view")) options.win32 = !std::strcmp(argv[i + 1], "win32");
    else if (!std::strcmp(argv[i], "--win32-child")) options.win32Child = argv[i + 1];
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("WINEDEBUG", "-all", 0);
  // Under a locale that is not UTF-8, Wine strips the high bit of every byte of a name.
  if (options.win32) setenv("LC_ALL", "C.UTF-8", 1);

  plan.files = PlanFiles(options.files);
  std::size_t nameBytes = 0;
  for (const PlannedFile& file : plan.files) {
    plan.junk += file.junk;
    if (file.junk) nameBytes += file.name.size();
  }
  plan.root = options.dir / ("foldersweep-bench-" + std::to_string(getpid()));

  std::printf("FolderSweep benchmark: %d files, %d of them junk, in %s; %s; %d rounds\n", options.files, plan.junk,
              options.dir.c_str(), options.win32 ? "the Win32 window under Wine" : "the Qt window, offscreen",
              options.runs);
  std::printf("the witness sleeps 1 ms at a time at %s%s\n\n", Witness().Priority().c_str(),
              options.win32 ? "; the Windows child's gaps are on Windows' clock, so no gap is its own (nan)" : "");
  std::printf("%-5s %7s %7s %7s %7s %7s %7s %8s %8s %8s %13s %13s %8s %13s %13s\n", "round", "find s", "floor s",
              "nosize", "twopass", "direct", "visual", "dir/flr", "vis/flr", "dir/find", "direct gap ms",
              "visual gap ms", "start ms", "witness ms", "own gap ms");
  std::vector<Round> rounds(static_cast<std::size_t>(options.runs));
  for (int i = 0; i < options.runs; ++i) {
    Round& r = rounds[static_cast<std::size_t>(i)];
    if (!RunRound(plan, i, r)) {
      fs::remove_all(plan.root);
      return 1;
    }
    std::printf("%-5d %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %8.2f %8.2f %8.2f %6.1f/%6.1f %6.1f/%6.1f %8.0f %6.1f/%6.1f "
                "%6.1f/%6.1f\n",
                i + 1, r.FindMs() / 1000, r.FloorMs() / 1000, r.NoSizeMs() / 1000, r.TwoPassMs() / 1000,
                r.DirectMs() / 1000, r.VisualMs() / 1000, r.DirectMs() / r.FloorMs(), r.VisualMs() / r.FloorMs(),
                r.DirectMs() / r.FindMs(), Round::Said(r.direct, "gap_p99_ms"), Round::Said(r.direct, "gap_max_ms"),
                Round::Said(r.visual, "gap_p99_ms"), Round::Said(r.visual, "gap_max_ms"), r.StartupMs(),
                r.directWatched.witnessMaxMs, r.visualWatched.witnessMaxMs, r.directWatched.gapOwnMaxMs,
                r.visualWatched.gapOwnMaxMs);
    std::fflush(stdout);
  }
  fs::remove_all(plan.root);

  const auto median = [&rounds](const std::function<double(const Round&)>& f) { return MedianOf(rounds, f); };
  const auto worst = [&rounds](const std::function<double(const Round&)>& f) { return WorstOf(rounds, f); };
  struct Line {
    const char* who;
    std::function<double(const Round&)> ms;
    const Outcome Round::*outcome;
    bool window;
  };
  const Line lines[] = {
      {"find -delete", &Round::FindMs, &Round::find, false},
      {"floor", &Round::FloorMs, &Round::floor, false},
      {"floor-nosize", &Round::NoSizeMs, &Round::floorNoSize, false},
      {"floor-twopass", &Round::TwoPassMs, &Round::floorTwoPass, false},
      {"direct, in the window", &Round::DirectMs, &Round::direct, true},
      {"visual, in the window", &Round::VisualMs, &Round::visual, true},
  };
  std::printf("\nmedians of %d rounds (the ratios within each round); the gaps are the worst round's\n\n",
              options.runs);
  std::printf("%-22s %9s %8s %8s %14s %9s %12s %12s\n", "", "wall s", "x find", "x floor", "junk files/s", "peak MB",
              "gap p99 ms", "gap max ms");
  for (const Line& line : lines) {
    const double ms = median(line.ms);
    std::printf("%-22s %9.3f %8.2f %8.2f %14.0f", line.who, ms / 1000,
                median([&](const Round& r) { return line.ms(r) / r.FindMs(); }),
                median([&](const Round& r) { return line.ms(r) / r.FloorMs(); }), plan.junk / (ms / 1000));
    if (!line.window) {
      std::printf(" %9s %12s %12s\n", "-", "-", "-");
      continue;
    }
    std::printf(" %9.1f %12.1f %12.1f\n", median([&](const Round& r) { return (r.*line.outcome).peakKb / 1024.0; }),
                worst([&](const Round& r) { return Round::Said(r.*line.outcome, "gap_p99_ms"); }),
                worst([&](const Round& r) { return Round::Said(r.*line.outcome, "gap_max_ms"); }));
  }

  const auto bytesPerRow = [](const Round& r) {
    const double rows = Round::Said(r.visual, "rows");
    return rows > 0 ? (r.visual.peakKb - r.empty.peakKb) * 1024.0 / rows : 0;
  };
  const double rows = Round::Said(rounds.front().visual, "rows");
  const double perRow = median(bytesPerRow);
  const double averageName = plan.junk > 0 ? static_cast<double>(nameBytes) / plan.junk : 0;
  const double startupMs = median(&Round::StartupMs);
  std::printf("\nlisted rows: %.0f; memory beyond an empty window (%.1f MB): %.0f bytes a row, %.0f beyond the "
              "names (%.1f bytes on average)\n",
              rows, median([](const Round& r) { return r.empty.peakKb / 1024.0; }), perRow, perRow - averageName,
              averageName);
  std::printf("start-up to the first painted window: %.0f ms (median), %.0f ms at most\n", startupMs,
              worst(&Round::StartupMs));
  const auto gap = [&worst](const char* key) {
    return worst([key](const Round& r) { return std::max(Round::Said(r.direct, key), Round::Said(r.visual, key)); });
  };
  // The worst of every window run; NaN when a run had none to give.
  const auto watched = [&rounds](double Watched::*figure) {
    double worstSeen = 0;
    for (const Round& r : rounds)
      for (const Watched* run : {&r.directWatched, &r.visualWatched}) {
        if (std::isnan(run->*figure)) return run->*figure;
        worstSeen = std::max(worstSeen, run->*figure);
      }
    return worstSeen;
  };
  if (options.win32) {
    std::vector<Win32FloorRound> win32Rounds;
    for (const Round& r : rounds)
      win32Rounds.push_back({r.FindMs(), Round::Said(r.win32Floors[0], "run_ms"), Round::Said(r.win32Floors[1], "run_ms"),
                             r.DirectMs(), r.VisualMs()});
    PrintWin32Floors(win32Rounds);
  }
  std::printf("summary files=%d direct_ratio=%.2f visual_ratio=%.2f gap_p99_ms=%.1f gap_max_ms=%.1f "
              "bytes_per_row=%.0f startup_ms=%.0f floor_ratio_direct=%.2f floor_ratio_visual=%.2f "
              "find_vs_floor=%.2f witness_max_ms=%.1f gap_own_max_ms=%.1f twopass_ratio_visual=%.2f\n",
              options.files, median([](const Round& r) { return r.DirectMs() / r.FindMs(); }),
              median([](const Round& r) { return r.VisualMs() / r.FindMs(); }), gap("gap_p99_ms"), gap("gap_max_ms"),
              perRow, startupMs, median([](const Round& r) { return r.DirectMs() / r.FloorMs(); }),
              median([](const Round& r) { return r.VisualMs() / r.FloorMs(); }),
              median([](const Round& r) { return r.FindMs() / r.FloorMs(); }), watched(&Watched::witnessMaxMs),
              watched(&Watched::gapOwnMaxMs), median([](const Round& r) { return r.VisualMs() / r.TwoPassMs(); }));
  return 0;
}

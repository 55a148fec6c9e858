// The benchmark: how close a run of FolderSweep, with its window attached and showing the
// run, comes to the cost of the deletions themselves.
//
//   sweep_bench [--files N] [--dir PARENT] [--view qt|win32] [--win32-child EXE]
//
// It makes a folder of N files (100,000 by default): about half of them junk by the
// starting choices (.tmp in mixed case, and names without a suffix), the rest .txt, .dat
// and other types that must stay, names of varied length, some in Chinese. On fresh,
// identical copies of that folder it then times, each in a process of its own:
//   find FOLDER -maxdepth 1 -type f ( -iname '*.tmp' -o ! -name '*.*' ) -delete
// the floor, the program's system calls alone (floor.h), with and without the size read;
// a direct run and a visual run of the real program, in its real window (Qt offscreen, or
// with --view win32 the Windows program under Wine), the list following the run; and an
// empty window, for the start-up time and the memory a window costs before any row. After
// each run it checks that exactly the junk went and every other file stayed, and fails
// loudly if not. The last line sums the run up for scripts.
//
// The planned folder and its check are in planned_folder.h, the child processes and their
// reports in child_process.h and bench_child.h, the Qt child in qt_child.h; this file
// holds the order of the contenders and the table.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "floor.h"
#include "planned_folder.h"
#include "qt_child.h"

namespace fs = std::filesystem;
using namespace sweep::bench;

namespace {

void Row(const char* who, double ms, double findMs, double floorMs, int junk, long peakKb, double p99, double max) {
  std::printf("%-22s %9.3f %8.2f %8.2f %14.0f", who, ms / 1000, ms / findMs, ms / floorMs, junk / (ms / 1000));
  if (peakKb > 0) std::printf(" %9.1f", peakKb / 1024.0);
  else std::printf(" %9s", "-");
  if (max > 0) std::printf(" %12.1f %12.1f\n", p99, max);
  else std::printf(" %12s %12s\n", "-", "-");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && !std::strcmp(argv[1], "--child")) {
    const std::string mode = argv[2];
    const std::string folder = argc >= 5 ? argv[4] : "";
    if (mode == "floor" || mode == "floor-nosize") return FloorChild(folder, mode == "floor");
    return QtChild(argc, argv, mode, folder);
  }
  Options options;
  options.win32Child = (fs::canonical("/proc/self/exe").parent_path() / "../windows/sweep_bench_child.exe").string();
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--files")) options.files = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--dir")) options.dir = argv[i + 1];
    else if (!std::strcmp(argv[i], "--view")) options.win32 = !std::strcmp(argv[i + 1], "win32");
    else if (!std::strcmp(argv[i], "--win32-child")) options.win32Child = argv[i + 1];
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("WINEDEBUG", "-all", 0);
  // Under a locale that is not UTF-8, Wine strips the high bit of every byte of a name.
  if (options.win32) setenv("LC_ALL", "C.UTF-8", 1);

  const std::vector<PlannedFile> planned = PlanFiles(options.files);
  int junk = 0;
  std::size_t nameBytes = 0;
  for (const PlannedFile& file : planned) {
    junk += file.junk;
    if (file.junk) nameBytes += file.name.size();
  }
  const fs::path root = options.dir / ("foldersweep-bench-" + std::to_string(getpid()));
  bool ok = true;

  // find, as the yardstick.
  Outcome find;
  const fs::path findFolder = root / "find";
  ok = ok && MakeFolder(findFolder, planned) &&
       Spawn({"find", findFolder.string(), "-maxdepth", "1", "-type", "f", "(", "-iname", "*.tmp", "-o", "!",
              "-name", "*.*", ")", "-delete"},
             find) &&
       Check(findFolder, planned, "find");
  fs::remove_all(findFolder);
  Settle();

  // The floor: the program's system calls alone, with and without the size read.
  Outcome floor, floorNoSize;
  for (auto [mode, outcome] : {std::pair{"floor", &floor}, std::pair{"floor-nosize", &floorNoSize}}) {
    const fs::path folder = root / mode;
    ok = ok && MakeFolder(folder, planned) && Spawn(SelfCommand(mode, folder), *outcome) &&
         Check(folder, planned, mode);
    if (ok && outcome->said["count"] != junk) {
      std::fprintf(stderr, "FAILED: %s deleted %.0f files of %d\n", mode, outcome->said["count"], junk);
      ok = false;
    }
    fs::remove_all(folder);
    Settle();
  }

  // The empty window: start-up, and the memory of a window without rows.
  Outcome empty;
  ok = ok && Spawn(ChildCommand(options, "empty", root), empty);

  Outcome direct, visual;
  for (auto [mode, outcome] : {std::pair{"direct", &direct}, std::pair{"visual", &visual}}) {
    const fs::path folder = root / mode;
    ok = ok && MakeFolder(folder, planned) && Spawn(ChildCommand(options, mode, folder), *outcome) &&
         Check(folder, planned, mode);
    if (ok && outcome->said["count"] != junk) {
      std::fprintf(stderr, "FAILED: %s counted %.0f files, %d went\n", mode, outcome->said["count"], junk);
      ok = false;
    }
    fs::remove_all(folder);
    Settle();
  }
  fs::remove_all(root);
  if (!ok) return 1;

  for (Outcome* o : {&empty, &direct, &visual}) o->peakKb = static_cast<long>(o->said["peak_kb"]);
  const double startupMs = empty.said.count("startup_ms")
                               ? empty.said["startup_ms"]
                               : (empty.said["first_paint_ns"] -
                                  std::chrono::duration<double, std::nano>(empty.spawned.time_since_epoch()).count()) /
                                     1e6;
  const double rows = visual.said["rows"];
  const double bytesPerRow = rows > 0 ? (visual.peakKb - empty.peakKb) * 1024.0 / rows : 0;
  const double averageName = junk > 0 ? static_cast<double>(nameBytes) / junk : 0;

  std::printf("FolderSweep benchmark: %d files, %d of them junk, in %s; %s\n\n", options.files, junk,
              options.dir.c_str(), options.win32 ? "the Win32 window under Wine" : "the Qt window, offscreen");
  const double floorMs = floor.said["run_ms"];
  std::printf("%-22s %9s %8s %8s %14s %9s %12s %12s\n", "", "wall s", "x find", "x floor", "junk files/s",
              "peak MB", "gap p99 ms", "gap max ms");
  Row("find -delete", find.wallMs, find.wallMs, floorMs, junk, 0, 0, 0);
  Row("floor", floorMs, find.wallMs, floorMs, junk, 0, 0, 0);
  Row("floor-nosize", floorNoSize.said["run_ms"], find.wallMs, floorMs, junk, 0, 0, 0);
  Row("direct, in the window", direct.said["run_ms"], find.wallMs, floorMs, junk, direct.peakKb,
      direct.said["gap_p99_ms"], direct.said["gap_max_ms"]);
  Row("visual, in the window", visual.said["run_ms"], find.wallMs, floorMs, junk, visual.peakKb,
      visual.said["gap_p99_ms"], visual.said["gap_max_ms"]);
  std::printf("\nlisted rows: %.0f; memory beyond an empty window (%.1f MB): %.0f bytes a row, %.0f beyond the "
              "names (%.1f bytes on average)\n",
              rows, empty.peakKb / 1024.0, bytesPerRow, bytesPerRow - averageName, averageName);
  std::printf("start-up to the first painted window: %.0f ms\n", startupMs);
  const double gapP99 = std::max(direct.said["gap_p99_ms"], visual.said["gap_p99_ms"]);
  const double gapMax = std::max(direct.said["gap_max_ms"], visual.said["gap_max_ms"]);
  std::printf("summary files=%d direct_ratio=%.2f visual_ratio=%.2f gap_p99_ms=%.1f gap_max_ms=%.1f "
              "bytes_per_row=%.0f startup_ms=%.0f floor_ratio_direct=%.2f floor_ratio_visual=%.2f "
              "find_vs_floor=%.2f\n",
              options.files, direct.said["run_ms"] / find.wallMs, visual.said["run_ms"] / find.wallMs, gapP99, gapMax,
              bytesPerRow, startupMs, direct.said["run_ms"] / floorMs, visual.said["run_ms"] / floorMs,
              find.wallMs / floorMs);
  return 0;
}

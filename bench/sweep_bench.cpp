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
// a direct run and a visual run of the real program, in its real window (Qt offscreen, or
// with --view win32 the Windows program under Wine), the list following the run; and an
// empty window, for the start-up time and the memory a window costs before any row. After
// each run it checks that exactly the junk went and every other file stayed, and fails
// loudly if not. The last line sums the run up for scripts.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench_child.h"
#include "ui/qt/main_view.h"

extern char** environ;

namespace fs = std::filesystem;
using sweep::Control;
using namespace sweep::bench;

namespace {

// ---- The folder ------------------------------------------------------------------------

struct PlannedFile {
  std::string name;
  off_t size;
  bool junk;
};

// Whether the starting choices take the name, by the rule itself: a suffix of tmp in any
// case, or no "." at all.
bool Junk(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return true;
  std::string suffix = name.substr(dot + 1);
  for (char& c : suffix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return suffix == "TMP";
}

// The same N files every time: what is made for one contender is made alike for the next.
std::vector<PlannedFile> PlanFiles(int files) {
  static const char* const kStems[] = {"report", "draft", "cache", "session", "a", "backup-copy-of-the-old-version",
                                       "临时文件", "报告", "缓存数据", "IMG", "notes", "x"};
  static const char* const kTmp[] = {".tmp", ".TMP", ".Tmp", ".tMp"};
  static const char* const kKept[] = {".txt", ".dat", ".log", ".bak", ".jpg", ".tmp.bak", ".", ".docx"};
  std::mt19937 random(20261212);
  std::vector<PlannedFile> planned;
  planned.reserve(static_cast<std::size_t>(files));
  for (int i = 0; i < files; ++i) {
    std::string stem = kStems[random() % std::size(kStems)];
    for (int repeat = static_cast<int>(random() % 3); repeat > 0; --repeat) stem += stem.size() < 40 ? "_" + stem : "";
    std::string name = stem + "-" + std::to_string(i);
    const unsigned kind = random() % 100;
    if (kind < 30) name += kTmp[random() % std::size(kTmp)];   // junk
    else if (kind < 50) name += "";                             // junk: no suffix
    else name += kKept[random() % std::size(kKept)];            // stays
    planned.push_back({name, static_cast<off_t>(random() % 8192), Junk(name)});
  }
  return planned;
}

// Lets the kernel finish what the last deletions and the making of the folder left it to
// do (freeing the entries of a hundred thousand files takes it a while), so that it is
// not done on the next contender's time.
void Settle() {
  sync();
  usleep(1500 * 1000);
}

bool MakeFolder(const fs::path& folder, const std::vector<PlannedFile>& planned) {
  fs::remove_all(folder);
  if (!fs::create_directories(folder)) return false;
  for (const PlannedFile& file : planned) {
    const int fd = open((folder / file.name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0 || ftruncate(fd, file.size) != 0) return false;
    close(fd);
  }
  Settle();
  return true;
}

// Exactly the junk went and every other file stayed; says what did not, and fails.
bool Check(const fs::path& folder, const std::vector<PlannedFile>& planned, const char* who) {
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
  std::size_t wrong = 0;
  for (const PlannedFile& file : planned) {
    const bool there = left.erase(file.name) > 0;
    if (there == !file.junk) continue;
    if (++wrong <= 5)
      std::fprintf(stderr, "FAILED: %s %s %s\n", who, file.junk ? "left the junk file" : "deleted", file.name.c_str());
  }
  for (const std::string& name : left) {
    if (++wrong <= 5) std::fprintf(stderr, "FAILED: %s: %s appeared\n", who, name.c_str());
  }
  if (wrong) std::fprintf(stderr, "FAILED: %s: %zu files wrong\n", who, wrong);
  return wrong == 0;
}

// ---- Contenders -------------------------------------------------------------------------

struct Outcome {
  double wallMs = 0;
  long peakKb = 0;
  std::map<std::string, double> said;  // what the child reported
  Clock::time_point spawned;
};

// Runs a command, collecting the key=value lines it prints.
bool Spawn(const std::vector<std::string>& command, Outcome& outcome) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child;
  outcome.spawned = Clock::now();
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    std::fprintf(stderr, "FAILED: cannot start %s\n", argv[0]);
    return false;
  }
  // The output is read until the child has ended, not until the pipe closes: under Wine
  // the processes the child starts (the desktop, the services) keep it open.
  std::string said;
  char buffer[4096];
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  for (bool ended = false;;) {
    pollfd ready{out[0], POLLIN, 0};
    poll(&ready, 1, 20);
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    if (ended) break;
    ended = waitpid(child, &status, WNOHANG) == child;
  }
  close(out[0]);
  outcome.wallMs = Milliseconds(Clock::now() - outcome.spawned);
  for (std::size_t at = 0; at < said.size();) {
    const std::size_t end = std::min(said.find('\n', at), said.size());
    const std::string line = said.substr(at, end - at);
    if (const auto eq = line.find('='); eq != std::string::npos)
      outcome.said[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
    at = end + 1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "FAILED: %s ended with status %d\n", argv[0], status);
    return false;
  }
  return true;
}

struct Options {
  int files = 100000;
  fs::path dir = fs::temp_directory_path();
  bool win32 = false;
  std::string win32Child;
};

std::vector<std::string> ChildCommand(const Options& options, const std::string& mode, const fs::path& folder) {
  if (!options.win32) return {"/proc/self/exe", "--child", mode, "--folder", folder.string()};
  std::string windowsFolder = "Z:" + folder.string();
  for (char& c : windowsFolder)
    if (c == '/') c = '\\';
  return {"wine", options.win32Child, "--child", mode, "--folder", windowsFolder};
}

// ---- The Qt child -------------------------------------------------------------------------

class NoDialog : public sweep::platform::FolderDialog {
 public:
  sweep::Text Browse(const sweep::platform::BrowseParameters&) override { return {}; }
};

// Notes when the window is first painted.
class FirstPaint : public QObject {
 public:
  Clock::time_point at;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at == Clock::time_point()) at = Clock::now();
    return QObject::eventFilter(watched, event);
  }
};

// The process's own peak resident memory. The system's account of a child (ru_maxrss)
// starts from its parent's, since it carries over the exec; the high-water mark of the
// process's memory does not.
long PeakKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  long peak = 0;
  char line[256];
  while (status && std::fgets(line, sizeof line, status))
    if (!std::strncmp(line, "VmHWM:", 6)) peak = std::atol(line + 6);
  if (status) std::fclose(status);
  return peak;
}

// One run of the program in its Qt window, as main starts it: "empty" shows the window
// and closes it once painted; "direct" and "visual" clean the folder.
int QtChild(int argc, char** argv, const std::string& mode, const std::string& folder) {
  QApplication app(argc, argv);
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(classic);
  sweep::Program program(std::make_unique<NoDialog>(), [](const sweep::Text&) {});
  sweep::MainView view(program.window(), program);
  FirstPaint painted;
  view.installEventFilter(&painted);
  view.ShowCentred();

  Gaps gaps;
  Clock::time_point started, ended;
  QTimer tick, watch, follow;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&gaps] { gaps.Tick(); });
  if (mode == "empty") {
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (painted.at != Clock::time_point()) app.quit();
    });
    watch.start(5);
  } else {
    sweep::MainWindow& window = program.window();
    window.WriteText(Control::输入_清理目录, folder + "/");
    window.SetChecked(mode == "visual" ? Control::操作方式_可视 : Control::操作方式_直接, true);
    auto* list = static_cast<QAbstractItemView*>(view.Widget(Control::结果_文件列表));
    // The list follows the run: the newest row while the scan lists, the row in hand
    // while the rows are deleted.
    QObject::connect(&follow, &QTimer::timeout, [&] {
      const int rows = list->model()->rowCount();
      const int done = sweep::TextToInteger(window.ReadText(Control::结果_已经删除));
      if (rows > 0) list->scrollTo(list->model()->index(done > 0 ? std::min(done, rows - 1) : rows - 1, 0));
    });
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (started == Clock::time_point()) {
        if (painted.at == Clock::time_point()) return;
        started = Clock::now();
        tick.start(1);
        follow.start(30);
        program.OnStartClicked();
        return;
      }
      if (program.startCommand().Active()) return;
      ended = Clock::now();
      app.quit();
    });
    watch.start(1);
  }
  app.exec();
  Report("peak_kb", static_cast<long long>(PeakKilobytes()));
  Report("first_paint_ns",
         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(painted.at.time_since_epoch()).count()));
  if (mode != "empty") ReportRun(program, gaps, ended - started);
  std::fflush(stdout);
  return 0;
}

// ---- The table ----------------------------------------------------------------------------

void Row(const char* who, double ms, double findMs, int junk, long peakKb, double p99, double max) {
  std::printf("%-22s %9.3f %8.2f %14.0f", who, ms / 1000, ms / findMs, junk / (ms / 1000));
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
  std::printf("%-22s %9s %8s %14s %9s %12s %12s\n", "", "wall s", "x find", "junk files/s", "peak MB",
              "gap p99 ms", "gap max ms");
  Row("find -delete", find.wallMs, find.wallMs, junk, 0, 0, 0);
  Row("direct, in the window", direct.said["run_ms"], find.wallMs, junk, direct.peakKb, direct.said["gap_p99_ms"],
      direct.said["gap_max_ms"]);
  Row("visual, in the window", visual.said["run_ms"], find.wallMs, junk, visual.peakKb, visual.said["gap_p99_ms"],
      visual.said["gap_max_ms"]);
  std::printf("\nlisted rows: %.0f; memory beyond an empty window (%.1f MB): %.0f bytes a row, %.0f beyond the "
              "names (%.1f bytes on average)\n",
              rows, empty.peakKb / 1024.0, bytesPerRow, bytesPerRow - averageName, averageName);
  std::printf("start-up to the first painted window: %.0f ms\n", startupMs);
  const double gapP99 = std::max(direct.said["gap_p99_ms"], visual.said["gap_p99_ms"]);
  const double gapMax = std::max(direct.said["gap_max_ms"], visual.said["gap_max_ms"]);
  std::printf("summary files=%d direct_ratio=%.2f visual_ratio=%.2f gap_p99_ms=%.1f gap_max_ms=%.1f "
              "bytes_per_row=%.0f startup_ms=%.0f\n",
              options.files, direct.said["run_ms"] / find.wallMs, visual.said["run_ms"] / find.wallMs, gapP99, gapMax,
              bytesPerRow, startupMs);
  return 0;
}

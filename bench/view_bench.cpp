// Times a visual run as the Qt window shows it: how long the run takes, the longest the
// event loop went without running (what a person would feel as a frozen window), how long
// a check-box click and a move take mid-run, and how long closing the window mid-run takes.
//
//   QT_QPA_PLATFORM=offscreen sweep_view_bench [--files N] [--dir PARENT]
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "app/program.h"
#include "platform/qt/main_view.h"

namespace fs = std::filesystem;
using sweep::Control;

namespace {

class NoDialog : public sweep::platform::FolderDialog {
 public:
  sweep::Text Browse(const sweep::platform::BrowseParameters&) override { return {}; }
};

// Deletes whatever an earlier pass left, then writes `files` files of 1024 bytes each, named
// junk-0.tmp, junk-1.tmp and so on, so each pass starts from exactly that many files; a count of
// zero or less leaves the folder empty.
void Fill(const fs::path& folder, int files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string block(1024, 'x');
  for (int i = 0; i < files; ++i)
    std::ofstream(folder / ("junk-" + std::to_string(i) + ".tmp"), std::ios::binary)
        .write(block.data(), static_cast<std::streamsize>(block.size()));
}

// Counts top-level entries only, without recursing, so it reports files the run has not deleted
// yet.
long FilesIn(const fs::path& folder) {
  return static_cast<long>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The run's progress as the window shows it: the deleted-count control's text turned into an
// integer; both passes poll it.
int Count(sweep::MainWindow& window) {
  return sweep::TextToInteger(window.ReadText(Control::结果_已经删除));
}

// Members are built in declaration order, so `program` must stay above `view`, whose constructor
// takes `program.window()`.
struct Program {
  sweep::Program program{std::make_unique<NoDialog>(), [](const sweep::Text&) {}};
  sweep::MainView view{program.window(), program};

  // Shows the window, writes the folder with a trailing slash and ticks visual mode; all of this
  // happens before the caller calls Start.
  explicit Program(const fs::path& folder) {
    view.ShowCentred();
    program.window().WriteText(Control::输入_清理目录, folder.string() + "/");
    program.window().SetChecked(Control::操作方式_可视, true);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int files = 100000;
  fs::path parent = fs::temp_directory_path();
  // Reads flags in pairs, so a last flag without a value is ignored; `atoi` turns a non-number
  // into 0.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--files")) files = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--dir")) parent = argv[i + 1];
  }
  QApplication app(argc, argv);
  const fs::path folder = parent / "foldersweep-view-bench";

  // A whole run, with the window used halfway through it.
  Fill(folder, files);
  {
    Program p(folder);
    sweep::MainWindow& window = p.program.window();
    QElapsedTimer total, gap;
    qint64 longestGap = 0, clickTook = -1, moveTook = -1;
    // A run that fails to start ends the benchmark with 1 before anything is printed or the folder
    // is removed.
    if (p.program.startCommand().Start() != sweep::StartCommand::StartResult::Started) return 1;
    total.start();
    gap.start();
    while (p.program.startCommand().Active()) {
      // Each processEvents call may take up to 5 ms; `gap.restart` returns the time since the
      // previous restart, so `longestGap` is the longest single turn of this loop, polling
      // included.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      longestGap = std::max(longestGap, gap.restart());
      // `clickTook < 0` makes this fire once, at half the files: with 100000 that is at count
      // 50000; a run that ends earlier prints -1 for both the click and the move.
      if (clickTook < 0 && Count(window) >= files / 2) {
        QElapsedTimer took;
        took.start();
        // `click` emits its signals synchronously, so `took` covers the program's handling of the
        // toggle.
        static_cast<QAbstractButton*>(p.view.Widget(Control::选择框2))->click();
        clickTook = took.elapsed();
        took.restart();
        p.view.move(p.view.pos() + QPoint(10, 10));
        // Processes events right after the move so the move event's handling falls inside
        // `moveTook`.
        QCoreApplication::processEvents();
        moveTook = took.elapsed();
      }
    }
    const qint64 runTook = total.elapsed();
    std::printf("visual run, %d rows: %.3f s; longest wait of the event loop %lld ms; "
                "check box click mid-run %lld ms, move %lld ms; count %d, files left %ld\n",
                files, runTook / 1000.0, static_cast<long long>(longestGap),
                static_cast<long long>(clickTook), static_cast<long long>(moveTook),
                Count(window), FilesIn(folder));
  }

  // The window closed while the run is deleting.
  Fill(folder, files);
  {
    Program p(folder);
    sweep::MainWindow& window = p.program.window();
    if (p.program.startCommand().Start() != sweep::StartCommand::StartResult::Started) return 1;
    // Waits for a quarter of the files, 25000 of 100000, or for the run to end if that comes
    // first.
    while (Count(window) < files / 4 && p.program.startCommand().Active())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const int countAtClose = Count(window);
    QElapsedTimer took;
    took.start();
    p.view.close();
    const qint64 closeTook = took.elapsed();
    // Counted before any further events are processed; the second count after processEvents shows
    // whether deleting went on after the close.
    const long left = FilesIn(folder);
    QCoreApplication::processEvents();
    std::printf("closed mid-run at count %d: the close took %lld ms; files left %ld, "
                "count %d, files left a moment later %ld\n",
                countAtClose, static_cast<long long>(closeTook), left, Count(window),
                FilesIn(folder));
  }
  fs::remove_all(folder);

  // On Linux `ru_maxrss` is in kilobytes, so dividing by 1024 gives megabytes.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %ld MB\n", usage.ru_maxrss / 1024);
  return 0;
}

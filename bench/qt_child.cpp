#include "qt_child.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/program.h"
#include "bench_child.h"
#include "ui/qt/main_view.h"

namespace sweep::bench {

namespace {

class NoDialog : public platform::FolderDialog {
 public:
  Text Browse(const platform::BrowseParameters&) override { return {}; }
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

}  // namespace

// One run of the program in its Qt window, as main starts it: "empty" shows the window
// and closes it once painted; "direct" and "visual" clean the folder.
int QtChild(int argc, char** argv, const std::string& mode, const std::string& folder) {
  QApplication app(argc, argv);
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(classic);
  Program program(std::make_unique<NoDialog>(), [](const Text&) {});
  MainView view(program.window(), program);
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
    MainWindow& window = program.window();
    window.WriteText(Control::输入_清理目录, folder + "/");
    window.SetChecked(mode == "visual" ? Control::操作方式_可视 : Control::操作方式_直接, true);
    auto* list = static_cast<QAbstractItemView*>(view.Widget(Control::结果_文件列表));
    // The list follows the run: the newest row while the scan lists, the row in hand
    // while the rows are deleted.
    QObject::connect(&follow, &QTimer::timeout, [&] {
      const int rows = list->model()->rowCount();
      const int done = TextToInteger(window.ReadText(Control::结果_已经删除));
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
  if (mode != "empty") {
    ReportRun(program, gaps, ended - started);
    gaps.PrintEach();
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace sweep::bench

// The benchmark's child for the Windows program: one timed run of the program in its
// Win32 window over a folder, under Wine; it reports as the Qt child does (bench_child.h),
// with its own start-up time and peak memory, since the benchmark cannot see into Wine.
//
//   sweep_bench_child.exe --child empty|direct|visual --folder FOLDER
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/program.h"
#include "bench_child.h"
#include "ui/win32/main_view_win32.h"

using sweep::Control;
using namespace sweep::bench;

namespace {

class NoDialog : public sweep::platform::FolderDialog {
 public:
  sweep::Text Browse(const sweep::platform::BrowseParameters&) override { return {}; }
};

double FileTimeMs(const FILETIME& t) {
  return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
}

// From the process's creation to now, by the system's clock.
double SinceStart() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimePreciseAsFileTime(&now);
  return FileTimeMs(now) - FileTimeMs(created);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--child")) return 2;
  const std::string mode = argv[2];
  const std::string folder = argc >= 5 ? argv[4] : "";
  OleInitialize(nullptr);
  sweep::Program program(std::make_unique<NoDialog>(), [](const sweep::Text&) {});
  sweep::win32::MainView view(program.window(), program);
  // Create paints the window before it returns (UpdateWindow).
  if (!view.Create()) return 1;
  const double startupMs = SinceStart();
  Gaps gaps;
  Clock::time_point started, ended;
  Clock::time_point lastFollow;
  HWND list = view.Widget(Control::结果_文件列表);
  for (bool running = true; running;) {
    // The loop waits at most a millisecond: the time between its turns is the gap.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) view.Dispatch(message);
    if (mode == "empty") break;
    if (started == Clock::time_point()) {
      sweep::MainWindow& window = program.window();
      window.WriteText(Control::输入_清理目录, folder + "\\");
      window.SetChecked(mode == "visual" ? Control::操作方式_可视 : Control::操作方式_直接, true);
      started = Clock::now();
      program.OnStartClicked();
      continue;
    }
    gaps.Tick();
    // The list follows the run, as in the Qt child.
    if (Clock::now() - lastFollow > std::chrono::milliseconds(30)) {
      lastFollow = Clock::now();
      const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      const int done = sweep::TextToInteger(program.window().ReadText(Control::结果_已经删除));
      if (rows > 0) SendMessageW(list, LVM_ENSUREVISIBLE, done > 0 ? std::min(done, rows - 1) : rows - 1, FALSE);
    }
    if (!program.startCommand().Active()) {
      ended = Clock::now();
      running = false;
    }
  }
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  Report("startup_ms", startupMs);
  Report("peak_kb", static_cast<long long>(memory.PeakWorkingSetSize / 1024));
  if (mode != "empty") ReportRun(program, gaps, ended - started);
  std::fflush(stdout);
  return 0;
}

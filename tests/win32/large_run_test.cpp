// A visual run of 100,000 rows in the real window: the window keeps answering and the
// list shows the rows as they come.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/win32/text_win32.h"
#include "window_fixture.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
using Clock = std::chrono::steady_clock;

long long Milliseconds(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// Wine makes a new file in O(files in the folder) (it looks for the name in every case
// first), so a folder of 100,000 files is made outside Wine by the test command, which
// names it in FOLDERSWEEP_LARGE_FOLDER.
TEST_F(Win32WindowTest, AHundredThousandRowsKeepTheWindowAnswering) {
  constexpr int kFiles = 100000;
  wchar_t given[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"FOLDERSWEEP_LARGE_FOLDER", given, MAX_PATH))
    GTEST_SKIP() << "FOLDERSWEEP_LARGE_FOLDER names no folder of " << kFiles
                 << " junk files (scripts/test-windows.sh makes one)";
  const std::filesystem::path folder = given;
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), kFiles);
  dialog->choice = win32::TextFromWide(folder.wstring());
  Click(功能_选择目录);
  Click(操作方式_可视);

  // A second thread asks the window a question (WM_NULL) again and again, and notes how
  // long the answer takes.
  std::atomic<bool> done{false}, askerEnded{false};
  std::atomic<long long> longestAnswer{0};
  std::atomic<int> questions{0};
  HWND main = view.Handle();
  std::thread asker([&] {
    while (!done.load()) {
      const auto asked = Clock::now();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
      longestAnswer = std::max(longestAnswer.load(), Milliseconds(Clock::now() - asked));
      ++questions;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    askerEnded = true;
  });

  HWND list = W(结果_文件列表);
  const std::wstring deleted = Wide("删除成功");
  bool sawRowsArriving = false, sawRowsDeleted = false;
  const auto started = Clock::now();
  Click(结果_开始清理);
  const bool finished = PumpUntil(
      view,
      [&] {
        const LRESULT shown = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        sawRowsArriving |= shown > 0 && shown < kFiles;
        if (!sawRowsDeleted && shown == kFiles && Count() < kFiles) {
          wchar_t status[32] = {};
          LVITEMW item{};
          item.iSubItem = 3;
          item.pszText = status;
          item.cchTextMax = 32;
          SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
          sawRowsDeleted = deleted == status;
        }
        return !program.startCommand().Active() && Count() == kFiles;
      },
      600000);
  const long long took = Milliseconds(Clock::now() - started);
  done = true;
  // The last question may be on its way: it is answered here, or the asker would wait
  // for its time-out while this thread waits for the asker.
  PumpUntil(view, [&] { return askerEnded.load(); });
  asker.join();
  ASSERT_TRUE(finished) << "the run did not end";
  std::printf("[          ] %d rows in %lld ms; %d questions to the window, the longest answer "
              "took %lld ms\n",
              kFiles, took, questions.load(), longestAnswer.load());
  EXPECT_TRUE(sawRowsArriving) << "the rows were shown only at the end of the listing";
  EXPECT_TRUE(sawRowsDeleted) << "deleted rows were shown only at the end";
  EXPECT_GT(questions.load(), 10);
  EXPECT_LT(longestAnswer.load(), 500);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), kFiles);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace sweep

// What the Qt tests share: the program with a stand-in dialog and address opener, in its
// Qt window, driven through the real widgets.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/folder_dialog.h"
#include "app/program.h"
#include "support/fixed_dialog.h"
#include "ui/qt/main_view.h"

namespace sweep::testing {

// Checks, for as long as the view lives, that its list model keeps Qt's rules for item
// models at every change; a broken rule ends the test program.
inline void CheckListModel(MainView& view) {
  auto* list = qobject_cast<QAbstractItemView*>(view.Widget(Control::结果_文件列表));
  ASSERT_NE(list, nullptr);
  new QAbstractItemModelTester(list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal,
                               &view);
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest()
      : program(MakeDialog(), [this](const Text& address) { opened.push_back(address); }) {
    CheckListModel(view);
  }

  std::unique_ptr<platform::FolderDialog> MakeDialog() {
    auto made = std::make_unique<FixedDialog>();
    dialog = made.get();
    return made;
  }

  void ShowAndActivate() {
    view.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  }
  template <class T>
  T* Find(Control c) {
    auto* w = qobject_cast<T*>(view.Widget(c));
    EXPECT_NE(w, nullptr) << Definition(c).name;
    return w;
  }
  void Click(Control c) { QTest::mouseClick(view.Widget(c), Qt::LeftButton); }

  FixedDialog* dialog = nullptr;  // owned by the program
  std::vector<Text> opened;
  Program program;
  MainView view{program.window(), program};
};

// Lets the window work until the condition holds, or until the time (in milliseconds) is up.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// The program in a child process of the tests, closed during a visual run over the
// folder (run_test.cpp).
int CloseDuringAVisualRun(const std::string& folder);

}  // namespace sweep::testing

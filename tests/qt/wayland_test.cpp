// What only a real Wayland compositor shows of the Linux program: its window's fixed
// size, the folder dialog as the window's modal child, a path typed into the dialog
// (which crashed under a compositor without a seat), the input method kept where there
// is a seat, and the window and its dialog on screen at the output's scale. These run
// when the tests run on the wayland platform (tests/qt/wayland.sh); elsewhere they skip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

#include "folder_dialog_fixture.h"
#include "support/temp_folder.h"
#include "ui/qt/language.h"
#include "ui/qt/main_view.h"
#include "ui/qt/wayland_input.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

#define SKIP_UNLESS_WAYLAND() \
  if (!OnWayland()) GTEST_SKIP() << "runs on the wayland platform (tests/qt/wayland.sh)"

// The program with the real folder dialog in its window, shown as the start-up shows it.
struct ProgramOnScreen {
  ProgramOnScreen() {
    view.ShowCentred();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  Program program{std::make_unique<QtFolderDialog>(), [](const Text&) {}};
  MainView view{program.window(), program};
};

TEST(QtWayland, TheWindowKeepsItsSizeAndOffersNoMaximize) {
  SKIP_UNLESS_WAYLAND();
  ProgramOnScreen on;
  const QSize size(kClientWidth, kClientHeight);
  EXPECT_FALSE(on.view.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(on.view.windowHandle()->minimumSize(), size);
  EXPECT_EQ(on.view.windowHandle()->maximumSize(), size);
  // Maximize asked for as Qt's own title bar asks for it (its button, a double click on
  // it): from the window straight to the compositor; and clicked twice, the second
  // click before the compositor answers the first. Weston with a seat grants it; a frame
  // of the wrong size would make weston end the program here.
  QWindow* handle = on.view.windowHandle();
  const auto back = [&] {
    return !(handle->windowStates() & Qt::WindowMaximized) && handle->size() == size &&
           handle->minimumSize() == size && handle->maximumSize() == size;
  };
  for (int clicks : {1, 2}) {
    SCOPED_TRACE(clicks);
    for (int i = 0; i < clicks; ++i)
      handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
    QTest::qWait(200);
    EXPECT_TRUE(QTest::qWaitFor(back, 3000));
    EXPECT_FALSE(on.view.isMaximized());
    EXPECT_EQ(on.view.size(), size);
    EXPECT_EQ(handle->size(), size);
    EXPECT_EQ(handle->minimumSize(), size);
    EXPECT_EQ(handle->maximumSize(), size);
    // Still connected (Qt ends the program when the compositor drops it) and on screen.
    EXPECT_TRUE(handle->isExposed());
  }
}

// The dialog belongs to the window: the compositor keeps it above the window as its
// child, and the window takes no input while it is open. Typed into from the keyboard,
// its path box chooses the folder.
TEST(QtWayland, TheFolderDialogIsTheWindowsModalChildAndTakesATypedPath) {
  SKIP_UNLESS_WAYLAND();
  TempFolder folder;
  folder.MakeFolder("typed");
  ProgramOnScreen on;
  QWindow* parent = nullptr;
  bool modal = false, maximizable = true, blocked = false;
  WhenTheDialogOpens([&](OpenDialog& open) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&open.dialog));
    parent = open.dialog.windowHandle()->transientParent();
    modal = open.dialog.windowModality() != Qt::NonModal;
    maximizable = open.dialog.windowFlags() & Qt::WindowMaximizeButtonHint;
    blocked = QGuiApplication::modalWindow() == open.dialog.windowHandle();
    auto* box = open.dialog.findChild<QLineEdit*>(QStringLiteral("PathBox"));
    box->setFocus();
    QTest::keyClicks(box, QString::fromStdString((folder.path() / "typed").string()));
    QTest::keyClick(box, Qt::Key_Return);
    if (open.dialog.isVisible()) open.Press(QDialogButtonBox::Cancel);
  });
  QTest::mouseClick(on.view.Widget(功能_选择目录), Qt::LeftButton);
  EXPECT_EQ(parent, on.view.windowHandle());
  EXPECT_TRUE(modal);
  EXPECT_FALSE(maximizable);
  EXPECT_TRUE(blocked);
  EXPECT_EQ(on.program.window().ReadText(输入_清理目录), (folder.path() / "typed").string() + "/");
}

// Only a compositor without a seat, where no keyboard and so no input method can reach
// the program, loses the Wayland input method; with a seat it is Qt's own, untouched.
TEST(QtWayland, TheInputMethodIsKeptWhereTheCompositorHasASeat) {
  SKIP_UNLESS_WAYLAND();
  const bool seat = WaylandCompositorHasSeat();
  EXPECT_EQ(seat, qEnvironmentVariable("FOLDERSWEEP_TEST_SEAT") == QLatin1String("1"))
      << "the test script says which compositor it started";
  if (seat) EXPECT_FALSE(qEnvironmentVariableIsSet("QT_IM_MODULE"));
  else EXPECT_EQ(qgetenv("QT_IM_MODULE"), "compose");
}

// The window and its dialog as the compositor shows them, saved by the compositor's own
// screenshooter into FOLDERSWEEP_TEST_SHOTS; at any output scale the controls stand where
// the control table puts them (in the window's own pixels, as on X11), and the window is
// drawn at the output's scale.
TEST(QtWayland, TheWindowAndItsDialogOnScreenAtTheOutputsScale) {
  SKIP_UNLESS_WAYLAND();
  const QString shots = qEnvironmentVariable("FOLDERSWEEP_TEST_SHOTS");
  if (shots.isEmpty()) GTEST_SKIP() << "FOLDERSWEEP_TEST_SHOTS names no folder for the screenshots";
  QDir().mkpath(shots);
  // As the program starts under C: the window in Chinese, Qt's own buttons too, in the
  // program's own style.
  InstallTranslation(*qApp, QLocale::c());
  const QString style = QApplication::style()->name();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  ProgramOnScreen on;
  const qreal scale = on.view.windowHandle()->screen()->devicePixelRatio();
  for (const ControlDef& def : ControlTable()) {
    SCOPED_TRACE(def.name);
    EXPECT_EQ(on.view.Widget(def.id)->geometry(), QRect(def.left, def.top, def.width, def.height));
  }
  const QImage drawn = on.view.grab().toImage();
  EXPECT_EQ(drawn.size(), QSize(kClientWidth, kClientHeight) * scale);
  const auto shoot = [&shots](const QString& name) {
    QTest::qWait(300);  // the compositor shows the last frame
    const QStringList before = QDir(shots).entryList({"wayland-screenshot*.png"});
    QProcess shooter;
    shooter.setWorkingDirectory(shots);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    EXPECT_TRUE(shooter.waitForFinished(10000));
    EXPECT_EQ(shooter.exitCode(), 0) << shooter.readAllStandardError().toStdString();
    QStringList made = QDir(shots).entryList({"wayland-screenshot*.png"});
    for (const QString& old : before) made.removeAll(old);
    ASSERT_EQ(made.size(), 1);
    QFile::remove(shots + "/" + name);
    ASSERT_TRUE(QFile::rename(shots + "/" + made.front(), shots + "/" + name));
    const QImage shot(shots + "/" + name);
    EXPECT_FALSE(shot.isNull());
    // The output is drawn at its scale: its pixels are the logical screen's times it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(shot.size(), screen->geometry().size() * screen->devicePixelRatio());
  };
  shoot(QStringLiteral("window.png"));
  WhenTheDialogOpens([&](OpenDialog& open) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&open.dialog));
    shoot(QStringLiteral("dialog.png"));
    open.Press(QDialogButtonBox::Cancel);
  });
  QTest::mouseClick(on.view.Widget(功能_选择目录), Qt::LeftButton);
  RemoveTranslation();
  QApplication::setStyle(QStyleFactory::create(style));
}

}  // namespace
}  // namespace sweep

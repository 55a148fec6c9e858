// Start-up of the Linux program: the program, its Qt window and the event loop.
#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>

#include "app/program.h"
#include "ui/qt/folder_dialog_qt.h"
#include "ui/qt/main_view.h"
#include "ui/qt/open_address_qt.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The desktop finds the menu entry, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("foldersweep"));
  // The window is laid out in pixels for the classic desktop look: group box captions on
  // the frame line, flat controls.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(classic);
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  {
    sweep::Program program(std::make_unique<sweep::QtFolderDialog>(), sweep::OpenInBrowser);
    sweep::MainView view(program.window(), program);
    // The end of the desktop session quits the application without closing the window.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&program] { program.OnMainWindowClosing(); });
    view.ShowCentred();
    app.exec();
  }
  sweep::ExitStep();
  return 0;
}

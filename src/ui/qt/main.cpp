// Start-up of the Linux program: a command line that is not the window goes to its run;
// otherwise the program, its Qt window and the event loop.
#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "ui/qt/command_line_qt.h"
#include "ui/qt/folder_dialog_qt.h"
#include "ui/qt/language.h"
#include "ui/qt/main_view.h"
#include "ui/qt/open_address_qt.h"

namespace {

// What Qt says while it looks for a display, kept back: if none can be had, Qt ends the
// program with a paragraph of its own about reinstalling it, where one line saying what
// is wrong and what works without a display is what the user needs.
std::vector<std::string> heldBack;
// Whether the user named a platform (-platform, QT_QPA_PLATFORM): then a failure is about
// that platform, not about a missing display.
bool platformNamed = false;

void NoWindowWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    heldBack.push_back(message.toStdString());
    return;
  }
  const bool noDisplay = !platformNamed && qEnvironmentVariableIsEmpty("DISPLAY") &&
                         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  std::string line = "foldersweep: ";
  if (noDisplay) {
    line += "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  } else {
    const std::string first = heldBack.empty() ? message.toStdString() : heldBack.front();
    line += "the window cannot be opened (" + first.substr(0, first.find('\n')) + ")";
  }
  line += "; foldersweep --clean FOLDER works without one, see foldersweep --help\n";
  std::fputs(line.c_str(), stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const sweep::CommandLine command = sweep::ParseCommandLine(arguments, sweep::QtOptions());
  if (command.action != sweep::CommandLine::Action::Window) return sweep::RunQtCommandLine(argc, argv, command);

  platformNamed = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  for (const std::string& a : arguments)
    platformNamed = platformNamed || a == "-platform" || a == "--platform" || a.starts_with("-platform=") ||
                    a.starts_with("--platform=");
  const QtMessageHandler qtOwn = qInstallMessageHandler(NoWindowWithoutDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtOwn);
  for (const std::string& message : heldBack) qWarning("%s", message.c_str());
  heldBack.clear();

  sweep::InstallTranslation(app);
  // The desktop finds the menu entry, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("foldersweep"));
  // The window is laid out in pixels for the classic desktop look: group box captions on
  // the frame line, flat controls.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(classic);
  // The program has always started in its own folder, and scripts that start it may
  // count on that; no path it opens is relative, so what it cleans never depends on it.
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  {
    sweep::Program program(std::make_unique<sweep::QtFolderDialog>(), sweep::OpenInBrowser);
    sweep::MainView view(program.window(), program);
    // The end of the desktop session quits the application without closing the window.
    // The view is the context: the connection goes with it, before the program does.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &view, [&program] { program.OnMainWindowClosing(); });
    view.ShowCentred();
    app.exec();
  }
  sweep::ExitStep();
  return 0;
}

// Start-up of the Linux program: the command line, or the program, its Qt window and the
// event loop.
#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "ui/qt/folder_dialog_qt.h"
#include "ui/qt/language.h"
#include "ui/qt/main_view.h"
#include "ui/qt/open_address_qt.h"
#include "ui/qt/row_model.h"

namespace {

constexpr const char* kHelp =
    "Usage: foldersweep [OPTION]...\n"
    "       foldersweep --clean FOLDER [--every-file | --types LIST] [--dry-run]\n"
    "Remove junk files from one folder.\n"
    "\n"
    "With no option, open the window.\n"
    "\n"
    "  --clean FOLDER   delete the junk files in FOLDER (not in its subfolders),\n"
    "                   with no window, and print the count and the freed size\n"
    "  --every-file     delete every file in FOLDER, whatever its type\n"
    "  --types LIST     delete only files of the types in LIST, separated by commas:\n"
    "                   tmp, bak, log, ckh, old, gid, _mp, and none for files\n"
    "                   without a suffix (default: tmp,none, as the window starts)\n"
    "  --dry-run        list the files that would be deleted, and delete nothing\n"
    "  --help           display this help and exit\n"
    "  --version        output version information and exit\n"
    "\n"
    "Exit status: 0 when every chosen file was deleted, 1 when some file could not\n"
    "be deleted (each is printed), 2 for a wrong option or folder.\n";

void Print(std::FILE* stream, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

void PrintLine(const QString& text) { Print(stdout, text.toUtf8().toStdString() + "\n"); }

// The folder and a name in it, bytes as the file system has them.
std::string PathIn(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

int RunCommandLine(int argc, char** argv, const sweep::CommandLine& command) {
  using Action = sweep::CommandLine::Action;
  if (command.action == Action::Help) {
    Print(stdout, kHelp);
    return 0;
  }
  if (command.action == Action::Version) {
    Print(stdout, "foldersweep " FOLDERSWEEP_VERSION "\n");
    return 0;
  }
  if (command.action == Action::UsageError) {
    Print(stderr, "foldersweep: " + command.error + " (see foldersweep --help)\n");
    return 2;
  }
  // No display: a core application, for the translation alone.
  QCoreApplication app(argc, argv);
  sweep::InstallTranslation(app);
  const sweep::CleanReport report = sweep::CleanFolder(command);
  if (!report.opened) {
    Print(stderr, "foldersweep: cannot open the folder '" + command.folder + "'\n");
    sweep::ExitStep();
    return 1;
  }
  for (std::size_t i = 0; i < report.listed.size(); ++i)
    Print(stdout, PathIn(command.folder, report.listed[i]) + "\t" + report.listedSizes[i] + " Kb\n");
  for (const std::string& name : report.failed)
    Print(stdout, PathIn(command.folder, name) + ": " +
                      sweep::TrText(report.failedStatus).toUtf8().toStdString() + "\n");
  if (command.dryRun) {
    PrintLine(sweep::TrCount("将清理: %n 个文件", QString::number(report.listed.size())));
  } else {
    PrintLine(sweep::TrCount("已经清理: %n 个文件, 清理大小: %1 %2", sweep::ToQString(report.count))
                  .arg(sweep::ToQString(report.size), sweep::ToQString(report.unit)));
  }
  sweep::ExitStep();
  return report.failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const sweep::CommandLine command =
      sweep::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (command.action != sweep::CommandLine::Action::Window) return RunCommandLine(argc, argv, command);

  QApplication app(argc, argv);
  sweep::InstallTranslation(app);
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

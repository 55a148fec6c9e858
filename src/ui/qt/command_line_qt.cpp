#include "ui/qt/command_line_qt.h"

#include <QCoreApplication>
#include <array>
#include <cstdio>

#include "app/command_run.h"
#include "ui/qt/language.h"

namespace sweep {

namespace {

// QGuiApplication's and QApplication's own options, and those of the X11 platform. Only
// QApplication's -style and -stylesheet also take their value after "=".
constexpr std::array<ToolkitOption, 20> kQtOptions{{
    {"-platform", true},       {"-platformpluginpath", true}, {"-platformtheme", true},
    {"-plugin", true},         {"-qmljsdebugger", true, true},      {"-qwindowgeometry", true},
    {"-qwindowicon", true},    {"-qwindowtitle", true},       {"-reverse", false},
    {"-session", true},        {"-display", true},            {"-geometry", true},
    {"-style", true, true},          {"-stylesheet", true, true},         {"-widgetcount", false},
    {"-name", true},           {"-title", true},              {"-visual", true},
    {"-nograb", false},        {"-dograb", false},
}};

class StandardStreams : public CommandOutput {
 public:
  void Out(std::string_view lines) override { Write(stdout, lines); }
  void Err(std::string_view lines) override { Write(stderr, lines); }
  std::string Words(const char* text, const std::string& count) override {
    const QString words = count.empty() ? Tr(text) : TrCount(text, QString::fromStdString(count));
    return words.toUtf8().toStdString();
  }

 private:
  static void Write(std::FILE* stream, std::string_view lines) {
    std::fwrite(lines.data(), 1, lines.size(), stream);
    std::fputc('\n', stream);
  }
};

}  // namespace

std::span<const ToolkitOption> QtOptions() { return kQtOptions; }

int RunQtCommandLine(int argc, char** argv, const CommandLine& command) {
  // No display: a core application, for the translation alone.
  QCoreApplication app(argc, argv);
  InstallTranslation(app);
  StandardStreams output;
  // Linux takes the folder's bytes as they were given.
  return RunCommandLine(command, command.folder, output, FOLDERSWEEP_VERSION);
}

}  // namespace sweep

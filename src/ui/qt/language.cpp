#include "ui/qt/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

// Q_INIT_RESOURCE must name the resource from outside any namespace.
static void InitTranslations() { Q_INIT_RESOURCE(translations); }

namespace sweep {

namespace {
constexpr const char* kContext = "FolderSweep";
}

bool InstallTranslation(QCoreApplication& app) {
  const QLocale::Language language = QLocale::system().language();
  if (language == QLocale::C || language == QLocale::Chinese) return false;
  InitTranslations();
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral(":/translations/foldersweep_en.qm"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

QString TrText(const std::string& text) { return Tr(text.c_str()); }

}  // namespace sweep

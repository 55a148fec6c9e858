#include "ui/qt/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

// Q_INIT_RESOURCE must name the resource from outside any namespace.
static void InitTranslations() { Q_INIT_RESOURCE(translations); }

namespace sweep {

namespace {
constexpr const char* kContext = "FolderSweep";
QTranslator* gTranslator = nullptr;    // the one installed, owned by the application
QTranslator* gQtTranslator = nullptr;  // Qt's own, for its standard buttons

// Qt's own texts (a dialog's OK and Cancel) in the language the window shows, from the
// system's Qt translations: the locale's own, and Simplified Chinese under C, where the
// window is Chinese. Nothing happens where they are not installed.
void InstallQtTranslation(QCoreApplication& app, const QLocale& locale) {
  const QLocale shown = locale.language() == QLocale::C ? QLocale(QLocale::Chinese, QLocale::China) : locale;
  auto translator = std::make_unique<QTranslator>(&app);
  if (!translator->load(shown, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  if (QCoreApplication::installTranslator(translator.get())) gQtTranslator = translator.release();
}

}  // namespace

bool InstallTranslation(QCoreApplication& app) { return InstallTranslation(app, QLocale::system()); }

bool InstallTranslation(QCoreApplication& app, const QLocale& locale) {
  RemoveTranslation();
  InstallQtTranslation(app, locale);
  const QLocale::Language language = locale.language();
  if (language == QLocale::C || language == QLocale::Chinese) return false;
  InitTranslations();
  auto translator = std::make_unique<QTranslator>(&app);
  if (!translator->load(QStringLiteral(":/translations/foldersweep_en.qm"))) return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  gTranslator = translator.release();
  return true;
}

void RemoveTranslation() {
  for (QTranslator** installed : {&gTranslator, &gQtTranslator}) {
    if (!*installed) continue;
    QCoreApplication::removeTranslator(*installed);
    delete *installed;
    *installed = nullptr;
  }
}

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

QString TrCount(const char* text, const QString& count) {
  bool ok = false;
  const int n = count.toInt(&ok);
  if (ok && n >= 0) return QCoreApplication::translate(kContext, text, nullptr, n);
  // Not a count Qt can choose a number by: the figure as it is, in the first form.
  return QCoreApplication::translate(kContext, text, nullptr, -1).replace(QStringLiteral("%n"), count);
}

QString TrText(const std::string& text) { return Tr(text.c_str()); }

}  // namespace sweep

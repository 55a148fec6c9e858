#include "ui/qt/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>

// Q_INIT_RESOURCE must name the resource from outside any namespace.
static void InitTranslations() { Q_INIT_RESOURCE(translations); }

namespace sweep {

namespace {
constexpr const char* kContext = "FolderSweep";
QTranslator* gTranslator = nullptr;  // the one installed, owned by the application
}

bool InstallTranslation(QCoreApplication& app) { return InstallTranslation(app, QLocale::system()); }

bool InstallTranslation(QCoreApplication& app, const QLocale& locale) {
  const QLocale::Language language = locale.language();
  if (language == QLocale::C || language == QLocale::Chinese) return false;
  InitTranslations();
  RemoveTranslation();
  auto translator = std::make_unique<QTranslator>(&app);
  if (!translator->load(QStringLiteral(":/translations/foldersweep_en.qm"))) return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  gTranslator = translator.release();
  return true;
}

void RemoveTranslation() {
  if (!gTranslator) return;
  QCoreApplication::removeTranslator(gTranslator);
  delete gTranslator;
  gTranslator = nullptr;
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

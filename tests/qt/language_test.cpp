// The window's language: English under a language other than Chinese, the texts as
// written under C and Chinese; every caption whole at the window's fixed size in both;
// and a model that keeps the program's own texts whatever the window shows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTableView>
#include <memory>
#include <string>

#include "support/temp_folder.h"
#include "ui/qt/language.h"
#include "window_fixture.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;

// The English texts for as long as it lives (none for a Chinese or C locale).
class Language {
 public:
  explicit Language(const QLocale& locale) : installed_(InstallTranslation(*qApp, locale)) {}
  ~Language() { RemoveTranslation(); }
  bool installed() const { return installed_; }

 private:
  bool installed_;
};

// The program's own style for as long as it lives, as main sets it.
class ClassicStyle {
 public:
  ClassicStyle() : before_(QApplication::style()->name()) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  }
  ~ClassicStyle() { QApplication::setStyle(QStyleFactory::create(before_)); }

 private:
  QString before_;
};

TEST(QtLanguage, EnglishUnlessTheLanguageIsChineseOrC) {
  struct Case {
    QLocale locale;
    bool english;
  };
  const Case cases[] = {
      {QLocale::c(), false},
      {QLocale(QStringLiteral("C.UTF-8")), false},
      {QLocale(QStringLiteral("zh_CN")), false},
      {QLocale(QStringLiteral("zh_TW")), false},
      {QLocale(QStringLiteral("zh_HK")), false},
      {QLocale(QStringLiteral("en_US")), true},
      {QLocale(QStringLiteral("en_GB")), true},
      {QLocale(QStringLiteral("de_DE")), true},
      {QLocale(QStringLiteral("ja_JP")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    Language language(c.locale);
    EXPECT_EQ(language.installed(), c.english);
    EXPECT_EQ(Tr("开始清理"), c.english ? QStringLiteral("Clean") : QString::fromUtf8("开始清理"));
  }
}

// The width a control gives its caption, and the width the caption needs.
struct Fit {
  int room = 0;
  int needed = 0;
};

Fit CaptionFit(QWidget* w) {
  const QFontMetrics metrics = w->fontMetrics();
  QStyle* style = w->style();
  Fit fit;
  if (auto* box = qobject_cast<QGroupBox*>(w)) {
    // The title sits on the frame line, inset from both ends.
    fit.room = box->width() - 2 * style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, box);
    fit.needed = metrics.horizontalAdvance(box->title());
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool push = qobject_cast<QPushButton*>(w) != nullptr;
    const QStyle::SubElement contents = push ? QStyle::SE_PushButtonContents
                                        : qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                                         : QStyle::SE_CheckBoxContents;
    fit.room = style->subElementRect(contents, &option, button).width();
    fit.needed = metrics.horizontalAdvance(button->text());
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    fit.room = label->contentsRect().width();
    fit.needed = metrics.horizontalAdvance(label->text());
  }
  return fit;
}

// Every caption and column title of the English window whole inside its control, at the
// window's fixed size and in the program's own style. (The Chinese window stays exactly
// as it is, to the pixel.)
TEST(QtLanguage, EveryEnglishCaptionFitsItsControl) {
  ClassicStyle classic;
  for (const QLocale& locale : {QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE"))}) {
    SCOPED_TRACE(locale.name().toStdString());
    Language language(locale);
    ASSERT_TRUE(language.installed());
    Program program(nullptr, nullptr);
    MainView view(program.window(), program);
    view.ShowCentred();
    for (const ControlDef& def : ControlTable()) {
      if (!*def.caption) continue;
      SCOPED_TRACE(def.name);
      QWidget* w = view.Widget(def.id);
      const Fit fit = CaptionFit(w);
      EXPECT_GT(fit.needed, 0);
      EXPECT_LE(fit.needed, fit.room);
      {
        // English throughout: no caption left in the source language.
        const QString shown = qobject_cast<QGroupBox*>(w)    ? qobject_cast<QGroupBox*>(w)->title()
                              : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                  : qobject_cast<QLabel*>(w)->text();
        for (QChar c : shown) EXPECT_LT(c.unicode(), 0x80) << shown.toStdString();
      }
    }
    auto* list = qobject_cast<QTableView*>(view.Widget(结果_文件列表));
    for (int c = 0; c < kColumnCount; ++c) {
      const QString title = list->model()->headerData(c, Qt::Horizontal).toString();
      EXPECT_LE(list->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 8,
                list->horizontalHeader()->sectionSize(c))
          << title.toStdString();
    }
    view.close();
  }
}

// In English a visual run shows "Deleted" and the figures with their names, while the
// model keeps "删除成功" and its unit: what the program does never depends on the language.
TEST(QtLanguage, TheModelKeepsTheProgramsTextsWhileTheWindowShowsEnglish) {
  for (const char* name : {"C", "en_US"}) {
    SCOPED_TRACE(name);
    Language language{QLocale(QString::fromLatin1(name))};
    TempFolder folder;
    folder.MakeFile("a.tmp", 3072);
    Program program(nullptr, nullptr);
    MainView view(program.window(), program);
    view.ShowCentred();
    QTest::mouseClick(view.Widget(操作方式_可视), Qt::LeftButton);
    program.window().WriteText(输入_清理目录, folder.Text());
    QTest::mouseClick(view.Widget(结果_开始清理), Qt::LeftButton);
    program.startCommand().Wait();
    view.Refresh();
    MainWindow& window = program.window();
    EXPECT_EQ(window.GetCell(kList, 0, kStatusColumn), "删除成功");
    EXPECT_EQ(window.ReadText(结果_已经删除), "1");
    EXPECT_EQ(window.ReadText(结果_清理大小), "3");
    EXPECT_EQ(window.ReadText(结果_大小单位), "Kb");
    EXPECT_EQ(window.ReadText(标签2), "已经清理: ");
    auto* list = qobject_cast<QAbstractItemView*>(view.Widget(结果_文件列表));
    const QString status = list->model()->index(0, kStatusColumn).data().toString();
    const QString count = view.Widget(结果_已经删除)->accessibleName();
    const QString size = view.Widget(结果_清理大小)->accessibleName();
    const QString caption = qobject_cast<QLabel*>(view.Widget(标签2))->text();
    if (language.installed()) {
      EXPECT_EQ(status, QStringLiteral("Deleted"));
      EXPECT_EQ(count, QStringLiteral("Deleted: 1 file"));
      EXPECT_EQ(size, QStringLiteral("Freed: 3 Kb"));
      EXPECT_EQ(caption, QStringLiteral("Deleted:"));
    } else {
      EXPECT_EQ(status, QString::fromUtf8("删除成功"));
      EXPECT_EQ(count, QString::fromUtf8("已经清理: 1 个文件"));
      EXPECT_EQ(size, QString::fromUtf8("清理大小: 3 Kb"));
      EXPECT_EQ(caption, QString::fromUtf8("已经清理: "));
    }
    EXPECT_EQ(qobject_cast<QLabel*>(view.Widget(结果_已经删除))->text(), QStringLiteral("1"));
  }
}

// Qt's own buttons (the folder dialog's OK and Cancel) speak the window's language, from
// the system's Qt translations: Chinese under a Chinese locale and under C, where the
// window is Chinese; English elsewhere.
TEST(QtLanguage, TheDialogsStandardButtonsSpeakTheWindowsLanguage) {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
    GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
  struct Case {
    const char* locale;
    const char* ok;
    const char* cancel;
  };
  for (const Case& c : {Case{"zh_CN", "确定", "取消"}, Case{"C", "确定", "取消"}, Case{"en_US", "OK", "Cancel"}}) {
    SCOPED_TRACE(c.locale);
    Language language{QLocale(QString::fromLatin1(c.locale))};
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text().remove('&'), QString::fromUtf8(c.ok));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), QString::fromUtf8(c.cancel));
  }
}

}  // namespace
}  // namespace sweep

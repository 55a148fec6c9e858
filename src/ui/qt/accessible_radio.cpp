/*
 * Gives each QRadioButton its own accessibility interface, so assistive technology hears a radio
 * button with its caption, checked state and a press action. InstallAccessibleRadioButtons
 * registers RadioFactory with Qt once. Qt then asks the factory about each object by class name,
 * and it answers only for QRadioButton, returning null for everything else so Qt uses its usual
 * interfaces. Each query reads the live button through Radio().
 */
#include "ui/qt/accessible_radio.h"

#include <QAccessibleWidget>
#include <QRadioButton>

namespace sweep {

namespace {

// The caption as read: "&&" is an ampersand, a lone "&" only marks the mnemonic.
QString WithoutMnemonic(const QString& caption) {
  QString read;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      // "A&&B" reads "A&B", "&Save" reads "Save", and a lone trailing "&" is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) read += caption[++i];
      continue;
    }
    read += caption[i];
  }
  return read;
}

class AccessibleRadio : public QAccessibleWidget {
 public:
  explicit AccessibleRadio(QRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      QString name = widget()->accessibleName();
      // An accessible name set on the widget wins over the caption.
      if (name.isEmpty()) name = WithoutMnemonic(Radio()->text());
      return name;
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    // Read from the button at every query, so it follows clicks and the model's changes.
    s.checked = Radio()->isChecked();
    return s;
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& name) override {
    if (name == pressAction())
      Radio()->click();
    else
      QAccessibleWidget::doAction(name);
  }

  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == pressAction()) return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(name);
  }

 private:
  // Every instance is constructed from a QRadioButton, so the cast holds.
  QRadioButton* Radio() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* RadioFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QRadioButton")) return nullptr;
  // Asked while the button is being made, before it is made not auto-exclusive; a radio
  // button is one whatever its grouping.
  auto* radio = qobject_cast<QRadioButton*>(object);
  return radio ? new AccessibleRadio(radio) : nullptr;
}

}  // namespace

void InstallAccessibleRadioButtons() {
  // The static's initializer runs once, so repeated calls never install the factory twice.
  static const bool installed = [] {
    QAccessible::installFactory(RadioFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace sweep

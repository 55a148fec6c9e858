// The view suite's driver for the Qt window, offscreen: clicks and keys on the real
// widgets, texts read back from them.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>

#include "ui/qt/main_view.h"
#include "views/view_driver.h"
#include "window_fixture.h"

namespace sweep::testing {
namespace {

class QtDriver : public ViewDriver {
 public:
  QtDriver(MainWindow& window, WindowEvents& events) : view_(window, events) { CheckListModel(view_); }

  bool Can(Ability) override { return true; }
  void Show() override {
    view_.ShowCentred();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view_));
    // A Wayland client cannot activate its own window: the compositor does, a moment
    // later, and the keyboard focus comes with it.
    EXPECT_TRUE(WaitFor([this] { return view_.isActiveWindow() && QApplication::focusWidget(); }));
  }
  void Click(Control control) override {
    QTest::mouseClick(view_.Widget(control), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  void Press(Key key) override {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &view_;
    switch (key) {
      case Key::Tab: QTest::keyClick(target, Qt::Key_Tab); break;
      case Key::ShiftTab: QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier); break;
      case Key::Escape: QTest::keyClick(target, Qt::Key_Escape); break;
      case Key::Enter: QTest::keyClick(target, Qt::Key_Return); break;
      case Key::Space: QTest::keyClick(target, Qt::Key_Space); break;
    }
    QCoreApplication::processEvents();
  }
  // Walks ControlTable in order and returns the first control whose widget has the keyboard focus;
  // when nothing has focus, or the focused widget is not in the table, the result is nullopt.
  std::optional<Control> Focus() override {
    for (const ControlDef& def : ControlTable())
      if (view_.Widget(def.id) == QApplication::focusWidget()) return def.id;
    return std::nullopt;
  }

  // The casts are tried in turn as label, line edit, button, then group box, so each widget
  // answers with the text it shows; any other kind of widget gives an empty string.
  std::string Text(Control control) override {
    QWidget* w = view_.Widget(control);
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
    if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title().toStdString();
    return {};
  }
  // A control whose widget is not a button reads as unchecked rather than failing.
  bool Checked(Control control) override {
    auto* button = qobject_cast<QAbstractButton*>(view_.Widget(control));
    return button && button->isChecked();
  }
  int Rows() override { return List()->model()->rowCount(); }
  std::string Cell(int row, int column) override {
    return List()->model()->index(row, column).data().toString().toStdString();
  }
  std::string ColumnTitle(int column) override {
    return List()->model()->headerData(column, Qt::Horizontal).toString().toStdString();
  }
  BarState Bar() override {
    auto* bar = qobject_cast<QProgressBar*>(view_.Widget(Control::结果_删除进度));
    return {bar->maximum(), bar->value()};
  }

  std::vector<CloseWay> CloseWays() override { return {CloseWay::Escape, CloseWay::CloseBox}; }
  void Close(CloseWay way) override {
    // Escape goes through Press, so it reaches the focused widget the way a person's key would;
    // any other way closes the view directly, as the close box does.
    if (way == CloseWay::Escape) Press(Key::Escape);
    else view_.close();
  }
  bool Open() override { return view_.isVisible(); }

  bool WaitUntil(const std::function<bool()>& condition, int milliseconds) override {
    return WaitFor(condition, milliseconds);
  }

 private:
  QTableView* List() { return qobject_cast<QTableView*>(view_.Widget(kList)); }
  MainView view_;
};

}  // namespace

// Each call builds a new driver, and with it a new MainView over the given window and events.
std::unique_ptr<ViewDriver> MakeViewDriver(MainWindow& window, WindowEvents& events) {
  return std::make_unique<QtDriver>(window, events);
}

}  // namespace sweep::testing

#include "ui/qt/main_view.h"

#include <QCoreApplication>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>

#include "ui/qt/accessible_radio.h"
#include "ui/qt/fixed_size_wayland.h"
#include "ui/qt/language.h"
#include "ui/qt/row_model.h"
#include "ui/qt/shown_path.h"

// Q_INIT_RESOURCE must name the resource from outside any namespace.
static void InitIcons() { Q_INIT_RESOURCE(icons); }

namespace sweep {

namespace {

QIcon ProgramIcon() {
  // The icons are compiled into a static library, whose resources are registered by hand.
  InitIcons();
  QIcon icon;
  for (int size : {16, 32, 48, 64})
    icon.addFile(QStringLiteral(":/icons/foldersweep-%1.png").arg(size), QSize(size, size));
  return icon;
}

QString Caption(const ControlDef& def) { return Tr(def.caption); }

QTableView* BuildList(RowModel* rows, QWidget* parent) {
  auto* list = new QTableView(parent);
  list->setModel(rows);
  list->setShowGrid(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSortingEnabled(false);
  list->setWordWrap(false);
  list->setCornerButtonEnabled(false);
  list->verticalHeader()->hide();
  // Fixed row heights let the view place a million rows without measuring any of them.
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  const int rowHeight = list->fontMetrics().height() + 3;
  list->verticalHeader()->setMinimumSectionSize(rowHeight);
  list->verticalHeader()->setDefaultSectionSize(rowHeight);
  QHeaderView* header = list->horizontalHeader();
  header->setSectionsClickable(false);
  header->setSortIndicatorShown(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStretchLastSection(false);
  for (int c = 0; c < kColumnCount; ++c) header->resizeSection(c, ColumnTable()[c].width);
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  // Selection hidden while the list has no focus.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  list->setPalette(palette);
  return list;
}

}  // namespace

MainView::MainView(MainWindow& window, WindowEvents& events, QWidget* parent)
    : QWidget(parent), window_(window), events_(events) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(Tr(kWindowCaption));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  KeepFixedSizeOnWayland(this);
  // Every control is placed in pixels for a 12-pixel GUI font: the desktop's font at that
  // size, in a compact CJK face where one is installed so the captions fit their boxes.
  QFont guiFont = font();
  guiFont.setPixelSize(12);
  guiFont.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), guiFont.family()});
  setFont(guiFont);

  InstallAccessibleRadioButtons();
  rows_ = new RowModel(window_, this);
  for (const ControlDef& def : ControlTable()) {
    QWidget* parentWidget = def.group ? Widget(*def.group) : this;
    QWidget* w = Build(def, parentWidget);
    w->setObjectName(QString::fromUtf8(def.name));
    w->setGeometry(def.left, def.top, def.width, def.height);
    widgets_[Index(def.id)] = w;
  }
  // Names for a screen reader where a control shows no caption of its own; a label that
  // names a control is its buddy.
  for (const AccessibleDef& a : AccessibleTable()) {
    Widget(a.control)->setAccessibleName(Tr(a.name));
    if (a.label) static_cast<QLabel*>(Widget(*a.label))->setBuddy(Widget(a.control));
  }
  const auto order = TabOrder();
  for (std::size_t i = 0; i + 1 < order.size(); ++i)
    setTabOrder(Widget(order[i]), Widget(order[i + 1]));

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  refreshTimer_.setSingleShot(true);
  refreshTimer_.setInterval(kRefreshMilliseconds);
  connect(&refreshTimer_, &QTimer::timeout, this, &MainView::Refresh);
  window_.SetChangeListener([this] {
    QMetaObject::invokeMethod(this, &MainView::OnModelChanged, Qt::QueuedConnection);
  });
  Show(window_.Snapshot());
}

MainView::~MainView() { window_.SetChangeListener(nullptr); }

QWidget* MainView::Build(const ControlDef& def, QWidget* parent) {
  const Control id = def.id;
  switch (def.kind) {
    case ControlKind::GroupBox: {
      auto* box = new QGroupBox(Caption(def), parent);
      box->setAlignment(Qt::AlignLeft);
      return box;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(false);
      label->setAlignment((def.figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      if (def.figure) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
      }
      return label;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(parent);
      edit->setReadOnly(true);
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, Qt::white);
      palette.setColor(QPalette::Text, Qt::black);
      edit->setPalette(palette);
      return edit;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(Caption(def), parent);
      button->setAutoDefault(false);  // Enter does nothing
      if (id == Control::结果_开始清理)
        connect(button, &QPushButton::clicked, this, [this] { events_.OnStartClicked(); });
      else
        connect(button, &QPushButton::clicked, this, [this] { events_.OnChooseFolderClicked(); });
      return button;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(Caption(def), parent);
      connect(box, &QCheckBox::toggled, this,
              [this, id](bool checked) { window_.SetChecked(id, checked); });
      return box;
    }
    case ControlKind::RadioButton: {
      // Qt's own exclusive radio groups take a single Tab stop per group, and every radio
      // button here is a Tab stop of its own; the model keeps each group exclusive.
      auto* radio = new QRadioButton(Caption(def), parent);
      radio->setAutoExclusive(false);
      connect(radio, &QRadioButton::clicked, this, [this, id] {
        window_.SetChecked(id, true);
        ShowRadioGroup(id);
      });
      return radio;
    }
    case ControlKind::List:
      return BuildList(rows_, parent);
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setOrientation(Qt::Horizontal);
      bar->setTextVisible(false);
      return bar;
    }
  }
  return new QWidget(parent);
}

void MainView::ShowCentred() {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  move(screen.x() + (screen.width() - kOuterWidth) / 2,
       screen.y() + (screen.height() - kOuterHeight) / 2);
  show();
  activateWindow();
  Widget(Control::输入_清理目录)->setFocus();
}

void MainView::Show(const WindowChanges& changes) {
  for (const ControlDef& def : ControlTable())
    if (changes.controls.test(Index(def.id))) ShowControl(def.id, changes);
  rows_->Refresh(changes);
  // A screen reader reads each figure with what it counts: the count of files and the
  // freed size with its unit, not only the caption beside them.
  const auto text = [&changes](Control c) { return ToQString(changes.values[Index(c)].text); };
  if (changes.controls.test(Index(Control::结果_已经删除)))
    Widget(Control::结果_已经删除)->setAccessibleName(TrCount("已经清理: %n 个文件", text(Control::结果_已经删除)));
  if (changes.controls.test(Index(Control::结果_清理大小)) || changes.controls.test(Index(Control::结果_大小单位)))
    Widget(Control::结果_清理大小)->setAccessibleName(
        Tr("清理大小: %1 %2").arg(text(Control::结果_清理大小), text(Control::结果_大小单位)));
}

void MainView::ShowControl(Control control, const WindowChanges& changes) {
  QWidget* w = Widget(control);
  const ControlValue& value = changes.values[Index(control)];
  switch (Definition(control).kind) {
    case ControlKind::Label:
      // A caption is shown in the user's language; a figure or a unit as it is.
      static_cast<QLabel*>(w)->setText(TrText(value.text));
      break;
    case ControlKind::Edit:
      // The folder box: its path shown so that no two folders look alike; the model
      // keeps the bytes.
      static_cast<QLineEdit*>(w)->setText(ShownPath(value.text));
      break;
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
      static_cast<QAbstractButton*>(w)->setChecked(value.checked);
      break;
    case ControlKind::ProgressBar: {
      auto* bar = static_cast<QProgressBar*>(w);
      // A range of 0..0 is an empty bar here; QProgressBar would animate it as "busy".
      bar->setRange(0, std::max(changes.progressMax, 1));
      bar->setValue(std::min(changes.progressPosition, changes.progressMax));
      break;
    }
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::List:
      break;
  }
}

// A click on a radio button shows its whole group as the model keeps it: the one
// checked, even when it was clicked while checked, and the others cleared.
void MainView::ShowRadioGroup(Control radio) {
  for (Control other : RadioGroup(radio))
    static_cast<QAbstractButton*>(Widget(other))->setChecked(window_.IsChecked(other));
}

void MainView::OnModelChanged() {
  if (!refreshTimer_.isActive()) refreshTimer_.start();
}

void MainView::Refresh() {
  refreshTimer_.stop();
  // Taken at one moment, so the bar never lags the count it goes with; shown without
  // holding the model.
  Show(window_.TakeChanges());
}

void MainView::CloseWhenTheSessionEnds() {
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
          [this] { events_.OnMainWindowClosing(); });
}

void MainView::closeEvent(QCloseEvent* event) {
  // Returns once a run has ended: the window goes only then.
  events_.OnMainWindowClosing();
  event->accept();
}

}  // namespace sweep

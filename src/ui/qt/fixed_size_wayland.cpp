#include "ui/qt/fixed_size_wayland.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace sweep {

namespace {

class FixedSizeGuard : public QObject {
 public:
  explicit FixedSizeGuard(QWidget* window)
      : QObject(window), window_(window), size_(window->minimumSize()) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_->windowHandle()) {
      // Refused: the compositor answered with the normal state. (The window's own way
      // back, a second click before the answer, is no answer: the maximize may still
      // come.)
      if (event->type() == QEvent::WindowStateChange && event->spontaneous() &&
          phase_ == Phase::Asked && !Maximized())
        TakeFixedSize();
      return false;
    }
    if (watched != window_) return false;
    if (event->type() == QEvent::Show) WatchRequests();
    if (event->type() == QEvent::Resize) Resized();
    if (event->type() == QEvent::Paint && phase_ == Phase::Maximized) {
      // Once the frame that answers the maximize has gone to the compositor: asked for
      // earlier, the way back would reach a compositor that has not yet seen the window
      // maximized, and weston would not answer it.
      phase_ = Phase::GoingBack;
      QMetaObject::invokeMethod(this, &FixedSizeGuard::GoBack, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  enum class Phase { Fixed, Asked, Maximized, GoingBack };

  bool Maximized() const { return window_->windowHandle()->windowStates() & Qt::WindowMaximized; }

  void WatchRequests() {
    QWindow* handle = window_->windowHandle();
    if (watching_ || !handle) return;
    watching_ = true;
    // Direct: the limits must be gone before the compositor's answer is read, since Qt
    // fits a configured size into them while it acknowledges it.
    connect(
        handle, &QWindow::windowStateChanged, this,
        [this](Qt::WindowState state) {
          if (state != Qt::WindowMaximized || phase_ != Phase::Fixed) return;
          phase_ = Phase::Asked;
          window_->setMinimumSize(0, 0);
          window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        },
        Qt::DirectConnection);
    handle->installEventFilter(this);
  }

  void Resized() {
    if (phase_ == Phase::Asked && Maximized()) {
      // Maximized, at the size the compositor gave, which the next frame answers.
      phase_ = Phase::Maximized;
      maximizedSize_ = window_->size();
    } else if (phase_ == Phase::GoingBack && !Maximized() && window_->size() != maximizedSize_) {
      // The compositor answered the way back.
      TakeFixedSize();
    }
  }

  void GoBack() {
    if (window_->isMaximized())
      window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
    else
      window_->windowHandle()->setWindowStates(window_->windowHandle()->windowStates() &
                                               ~Qt::WindowMaximized);
  }

  void TakeFixedSize() {
    phase_ = Phase::Fixed;
    window_->setFixedSize(size_);
  }

  QWidget* window_;
  QSize size_;
  QSize maximizedSize_;
  Phase phase_ = Phase::Fixed;
  bool watching_ = false;
};

}  // namespace

void KeepFixedSizeOnWayland(QWidget* window) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  new FixedSizeGuard(window);
}

}  // namespace sweep

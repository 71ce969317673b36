#include "copy_focus.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

namespace velunari {
namespace {

class TransparentPixel : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(), size()), Qt::transparent);
  }
};

}  // namespace

CopyFocus::CopyFocus() = default;
CopyFocus::~CopyFocus() = default;

bool CopyFocus::Take(int timeout_ms) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
  window_ = std::make_unique<TransparentPixel>();
  QSurfaceFormat format = window_->format();
  format.setAlphaBufferSize(8);
  window_->setFormat(format);
  window_->setFlag(Qt::FramelessWindowHint);
  window_->setTitle(QStringLiteral("Velunari"));
  window_->setMinimumSize(QSize(1, 1));
  window_->setMaximumSize(QSize(1, 1));
  window_->resize(1, 1);

  // The copy is taken only with the serial of the keyboard's arrival,
  // which comes after the window is told it is active. Just before it, the
  // compositor tells the window what the clipboard holds: once that has
  // been handled (queued, so that the rest of what came with it is too),
  // the keyboard is the window's.
  bool keyboard_near = false;
  QEventLoop wait;
  const auto check = [&] {
    if (keyboard_near && window_->isActive()) wait.quit();
  };
  QTimer::singleShot(timeout_ms, &wait, &QEventLoop::quit);
  QObject::connect(window_.get(), &QWindow::activeChanged, &wait, check);
  QObject::connect(
      QGuiApplication::clipboard(), &QClipboard::changed, &wait,
      [&](QClipboard::Mode mode) {
        keyboard_near = keyboard_near || mode == QClipboard::Clipboard;
        check();
      },
      Qt::QueuedConnection);
  window_->show();
  wait.exec();
  return keyboard_near && window_->isActive();
}

bool CopyFocus::Confirmed(int timeout_ms) {
  if (window_ == nullptr) return true;
  // Qt says so at once for the copy itself; what comes after is the
  // compositor's word.
  bool told = false;
  QEventLoop wait;
  QTimer::singleShot(timeout_ms, &wait, &QEventLoop::quit);
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &wait,
                   [&](QClipboard::Mode mode) {
                     if (mode != QClipboard::Clipboard) return;
                     told = true;
                     wait.quit();
                   });
  wait.exec();
  return told && QGuiApplication::clipboard()->ownsClipboard();
}

void CopyFocus::Release() { window_.reset(); }

}  // namespace velunari

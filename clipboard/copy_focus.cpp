#include "copy_focus.h"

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

  QEventLoop wait;
  QTimer::singleShot(timeout_ms, &wait, &QEventLoop::quit);
  QObject::connect(window_.get(), &QWindow::activeChanged, &wait, [&] {
    if (window_->isActive()) wait.quit();
  });
  window_->show();
  if (!window_->isActive()) wait.exec();
  return window_->isActive();
}

void CopyFocus::Release() { window_.reset(); }

}  // namespace velunari

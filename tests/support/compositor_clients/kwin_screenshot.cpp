// A PNG of the active window of a headless kwin_wayland, taken through
// KWin's screenshot interface (which kwin offers to any program when it runs
// with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1):
//   kwin_screenshot PATH FRAME
// with kwin's decoration when FRAME is 1, without its shadow. Says why on
// standard error and ends with status 1 when it cannot.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariant>
#include <QVariantMap>
#include <cstdio>

namespace {

int Fail(const QString& why) {
  std::fprintf(stderr, "kwin_screenshot: %s\n", qPrintable(why));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return Fail(QStringLiteral("usage: kwin_screenshot PATH FRAME"));
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return Fail(QStringLiteral("no pipe"));
  QDBusInterface screenshot(QStringLiteral("org.kde.KWin"),
                            QStringLiteral("/org/kde/KWin/ScreenShot2"),
                            QStringLiteral("org.kde.KWin.ScreenShot2"));
  const QVariantMap options{{QStringLiteral("include-decoration"), qstrcmp(argv[2], "1") == 0},
                            {QStringLiteral("include-shadow"), false}};
  // kwin answers, then writes the pixels from a thread of its own: they are
  // read once the call has closed this program's copies of the writing end.
  QDBusMessage reply;
  {
    QDBusUnixFileDescriptor writing_end;
    writing_end.giveFileDescriptor(pipe_ends[1]);
    reply = screenshot.call(QStringLiteral("CaptureActiveWindow"), options,
                            QVariant::fromValue(writing_end));
  }
  if (reply.type() != QDBusMessage::ReplyMessage) return Fail(reply.errorMessage());
  QByteArray pixels;
  char buffer[65536];
  ssize_t count = 0;
  while ((count = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) pixels.append(buffer, count);
  ::close(pipe_ends[0]);
  const QVariantMap image = qdbus_cast<QVariantMap>(reply.arguments().value(0));
  const int width = image.value(QStringLiteral("width")).toInt();
  const int height = image.value(QStringLiteral("height")).toInt();
  const int stride = image.value(QStringLiteral("stride")).toInt();
  const auto format = static_cast<QImage::Format>(image.value(QStringLiteral("format")).toInt());
  if (width <= 0 || pixels.size() < qsizetype{stride} * height) {
    return Fail(
        QStringLiteral("kwin sent %1 bytes for %2 x %3").arg(pixels.size()).arg(width).arg(height));
  }
  const QImage shot(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride,
                    format);
  if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    return Fail(QStringLiteral("could not write ") + QString::fromLocal8Bit(argv[1]));
  }
  return 0;
}

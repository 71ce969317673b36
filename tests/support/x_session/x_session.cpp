#include "x_session.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <functional>

#include "how_it_ended.h"
#include "processes.h"
#include "wait_until.h"

namespace velunari::e2e {
namespace {

// Generous: under a full parallel test run a start can take seconds.
constexpr int kStartTimeoutMs = 30000;
// What a program that showed no window is doing, for the failure message:
// still starting, or ended, and how.
QString HowItStands(QProcess& process) {
  // Without an event loop QProcess has read nothing yet: waiting reads its
  // pipes and reaps it if it has ended.
  process.waitForFinished(1000);
  const QString state = process.state() != QProcess::NotRunning
                            ? QStringLiteral("still running after %1 s").arg(kStartTimeoutMs / 1000)
                            : QStringLiteral("ended with ") + HowItEnded(process);
  return state + QStringLiteral("; stderr: ") +
         QString::fromLocal8Bit(process.readAllStandardError());
}
}  // namespace

XSession::XSession(bool start_velunari) {
  if (StartServer() && start_velunari) {
    StartProgram(QStringLiteral(VELUNARI_BINARY), {}, QStringLiteral("^Velunari$"));
  }
}

XSession::~XSession() {
  // The window's program left serving the markup once the program had
  // returned.
  if (program_ != nullptr && program_->state() == QProcess::NotRunning &&
      StillRunning(window_pid_)) {
    ::kill(static_cast<pid_t>(window_pid_), SIGTERM);
  }
  for (auto* process : {program_.get(), server_.get()}) {
    if (process == nullptr || process->state() == QProcess::NotRunning) continue;
    process->terminate();
    if (!process->waitForFinished(3000)) process->kill();
    process->waitForFinished(3000);
  }
}

void XSession::StopServer() {
  server_->terminate();
  server_->waitForFinished(kStartTimeoutMs);
}

void XSession::SetClients(const QStringList& prefix, const QProcessEnvironment& environment) {
  client_prefix_ = prefix;
  client_environment_ = environment;
}

std::unique_ptr<QProcess> XSession::Launch(const QString& program, const QStringList& arguments) {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment environment =
      client_environment_.value_or(QProcessEnvironment::systemEnvironment());
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  if (!display_.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display_);
  process->setProcessEnvironment(environment);
  // Whatever happens to the test, nothing it started outlives it.
  process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  if (client_prefix_.isEmpty()) {
    process->start(program, arguments);
  } else {
    process->start(client_prefix_.first(),
                   client_prefix_.mid(1) + QStringList{program} + arguments);
  }
  return process;
}

bool XSession::StartServer() {
  // -displayfd picks a free display and writes its number once the server
  // accepts connections. -noreset: by default the server resets each time
  // its last client leaves, and a client connecting meanwhile (the program
  // starting while xdotool looks for its window) is turned away.
  server_ = Launch(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset")});
  QByteArray number;
  const bool ready = WaitUntil(
      [&] {
        server_->waitForReadyRead(20);
        number += server_->readAllStandardOutput();
        return number.endsWith('\n') || server_->state() == QProcess::NotRunning;
      },
      kStartTimeoutMs);
  if (!ready || !number.endsWith('\n')) {
    error_ = QStringLiteral("Xvfb did not start: ") + server_->readAllStandardError();
    return false;
  }
  display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  return true;
}

bool XSession::StartProgram(const QString& program, const QStringList& arguments,
                            const QString& title) {
  program_ = Launch(program, arguments);
  if (!AdoptWindow(title)) {
    error_ = program + QStringLiteral(": no window appeared: ") + HowItStands(*program_);
    return false;
  }
  const qint64 child = WindowProcessOf(program_pid());
  window_pid_ = child != 0 ? child : program_pid();
  return true;
}

bool XSession::AdoptWindow(const QString& title) {
  if (!WaitForWindows(title, 1, kStartTimeoutMs)) return false;
  main_window_ = VisibleWindows(title).value(0);
  return true;
}

QByteArray XSession::Run(const QStringList& command, const QByteArray& input, int timeout_ms) {
  std::unique_ptr<QProcess> process = Launch(command.first(), command.mid(1));
  if (!input.isNull()) process->write(input);
  return OutputWhenDone(*process, timeout_ms);
}

QStringList XSession::VisibleWindows(const QString& title) {
  const QString found =
      QString::fromLatin1(Run({QStringLiteral("xdotool"), QStringLiteral("search"),
                               QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title}));
  return found.split(u'\n', Qt::SkipEmptyParts);
}

bool XSession::WaitForWindows(const QString& title, int count, int timeout_ms) {
  return WaitUntil([&] { return VisibleWindows(title).size() == count; }, timeout_ms);
}

void XSession::CloseMainWindow() {
  Run({QStringLiteral(VELUNARI_CLIPBOARD_PEER), QStringLiteral("close"), main_window_});
}

// No --sync: it waits for the pointer to move, which never happens when it
// is already there. The server handles the move before the click anyway.
void XSession::Click(QPoint at, const QString& window) {
  Run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"),
       window.isEmpty() ? main_window_ : window, QString::number(at.x()), QString::number(at.y()),
       QStringLiteral("click"), QStringLiteral("1")});
}

// With no window manager the keyboard follows the pointer.
void XSession::MovePointerInto(const QString& window) {
  Run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"), window,
       QStringLiteral("20"), QStringLiteral("20")});
}

void XSession::Key(const QString& keys) {
  Run({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

void XSession::TypeAscii(const QString& text) {
  Run({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("--delay"),
       QStringLiteral("20"), text});
}

void XSession::PasteIntoTextBox(const QString& text) {
  // xclip stays in the background to serve the text; it must not hold our
  // pipes open.
  std::unique_ptr<QProcess> xclip =
      Launch(QStringLiteral("xclip"),
             {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
  xclip->setStandardOutputFile(QProcess::nullDevice());
  xclip->write(text.toUtf8());
  xclip->closeWriteChannel();
  xclip->waitForFinished(kStartTimeoutMs);
  WaitUntil([&] { return Clipboard() == text.toUtf8(); }, kStartTimeoutMs);
  Click(kTextBox);
  Key(QStringLiteral("ctrl+v"));
}

bool XSession::PickColor(QPoint swatch, const QString& html_color) {
  const QString dialog_title = QStringLiteral("^色を選択$");
  Click(swatch);
  if (!WaitForWindows(dialog_title, 1)) return false;
  MovePointerInto(VisibleWindows(dialog_title).value(0));
  Key(QStringLiteral("alt+h"));
  TypeAscii(html_color);
  Key(QStringLiteral("Return"));
  return WaitForWindows(dialog_title, 0);
}

QByteArray XSession::Clipboard(const QString& target) {
  return Run({QStringLiteral("xclip"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
              QStringLiteral("-t"), target, QStringLiteral("-o")});
}

QImage XSession::Capture(const QString& window) {
  const QByteArray png = Run({QStringLiteral("import"), QStringLiteral("-window"),
                              window.isEmpty() ? main_window_ : window, QStringLiteral("png:-")});
  return QImage::fromData(png, "PNG");
}

}  // namespace velunari::e2e

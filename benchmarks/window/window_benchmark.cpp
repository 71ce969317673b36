// Velunari's window under Xvfb, measured from outside against its floors:
//  - start-up until the window is mapped (the X MapNotify event) and the
//    peak memory then, against a bare Qt window of the same size;
//  - GO on a pasted 1,000,000-character text: from the click until another
//    program (xclip) has read the whole markup, against one plain read of
//    that clipboard, and the peak memory GO adds beside the markup's size;
//    five rounds in one program, and (go-afresh) as a user meets it, in a
//    program started afresh for each round on an X server of its own;
//  - time per typed key in a 100,000-character text against a bare QLineEdit;
//  - the time ＧＯ's preview tooltip takes on texts long in every way;
//  - after the window closes, what the process that keeps serving the markup
//    costs: processor time and resident memory while it waits and reads go on;
//  - on Wayland (a headless sway), what fifty readers pasting at once add to
//    the resident memory;
//  - velunari --copy: how soon the process that serves the copy ends once
//    another program has copied, and on SIGTERM, on X11 and on headless sway.
// Run: scripts/benchmark.sh (or build/default/benchmarks/window/window_benchmark,
// or some parts of it: window_benchmark go-afresh)
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "processes.h"
#include "x_session.h"
#ifdef VELUNARI_WAYLAND_BENCHMARK
#include "wayland_session.h"
#endif

namespace {

using velunari::e2e::XSession;

// A field of /proc/PID/status in MiB (VmRSS, VmHWM).
double StatusMiB(qint64 pid, const QByteArray& field) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field + ':'))
      return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
  }
  return -1;
}

// Processor time the process has used, in clock ticks (user and system).
long long CpuTicks(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  // The fields after the command's name, which is in parentheses.
  const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
  return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// Peak resident memory of a process, in MiB.
double PeakMiB(qint64 pid) { return StatusMiB(pid, "VmHWM"); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// "median (lowest–highest)".
QString MedianAndRange(const std::vector<double>& values, int decimals = 1) {
  return QStringLiteral("%1 (%2–%3)")
      .arg(Median(values), 0, 'f', decimals)
      .arg(*std::min_element(values.begin(), values.end()), 0, 'f', decimals)
      .arg(*std::max_element(values.begin(), values.end()), 0, 'f', decimals);
}

struct StartUp {
  double map_ms;
  double peak_mib;
};

// Starts program on a fresh server and waits for the first window of it to
// be mapped; then lets it settle and reads its peak memory.
StartUp MeasureStartUp(const QString& program, const QStringList& arguments = {}) {
  XSession x(false);
  if (!x.ok()) qFatal("%s", qPrintable(x.error()));
  xcb_connection_t* connection = xcb_connect(qPrintable(x.display()), nullptr);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);

  QElapsedTimer timer;
  timer.start();
  std::unique_ptr<QProcess> process = x.Launch(program, arguments);
  double map_ms = -1;
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
    free(event);
    if (mapped) {
      map_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      break;
    }
  }
  xcb_disconnect(connection);
  QThread::msleep(500);  // let it finish drawing before reading its peak
  // The window's own process: Velunari's program waits for it.
  const qint64 window = velunari::e2e::WindowProcessOf(process->processId());
  const StartUp result{map_ms, PeakMiB(window != 0 ? window : process->processId())};
  process->kill();
  process->waitForFinished();
  return result;
}

void ReportStartUp() {
  constexpr int kRuns = 7;
  std::vector<double> velunari_ms, bare_ms, controls_ms, velunari_mib, bare_mib, controls_mib;
  for (int run = 0; run < kRuns; ++run) {
    const StartUp velunari = MeasureStartUp(QStringLiteral(VELUNARI_BINARY));
    const StartUp bare = MeasureStartUp(QStringLiteral(BARE_WINDOW_BINARY));
    const StartUp controls =
        MeasureStartUp(QStringLiteral(BARE_WINDOW_BINARY), {QStringLiteral("--controls")});
    velunari_ms.push_back(velunari.map_ms);
    bare_ms.push_back(bare.map_ms);
    controls_ms.push_back(controls.map_ms);
    velunari_mib.push_back(velunari.peak_mib);
    bare_mib.push_back(bare.peak_mib);
    controls_mib.push_back(controls.peak_mib);
  }
  const double v = Median(velunari_ms), b = Median(bare_ms), c = Median(controls_ms);
  const double vm = Median(velunari_mib), bm = Median(bare_mib), cm = Median(controls_mib);
  std::printf(
      "start-up to MapNotify (median of %d): Velunari %.1f ms; bare window %.1f ms, ratio "
      "%.2f; bare window with the same Qt controls %.1f ms, ratio %.2f\n",
      kRuns, v, b, v / b, c, v / c);
  std::printf(
      "peak memory after start-up: Velunari %.1f MiB; bare window %.1f MiB, difference "
      "%.1f MiB; with the controls %.1f MiB, difference %.1f MiB\n",
      vm, bm, vm - bm, cm, vm - cm);
}

// The clipboard's owner, as the X server says.
xcb_window_t ClipboardOwner(xcb_connection_t* connection, xcb_atom_t clipboard) {
  xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, clipboard), nullptr);
  const xcb_window_t owner = reply != nullptr ? reply->owner : XCB_NONE;
  free(reply);
  return owner;
}

xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
  free(reply);
  return atom;
}

// A reading of the clipboard by another program.
QByteArray Read(XSession& x, const QString& target) {
  return x.Run({QStringLiteral("xclip"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                QStringLiteral("-t"), target, QStringLiteral("-o")},
               {}, 60000);
}

// A timed reading: xclip reads the target and hands it to wc, which counts
// its bytes, so that the time is the clipboard's and xclip's, not this
// program's own taking in of what was read.
qsizetype CountRead(XSession& x, const QString& target) {
  return x
      .Run({QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("xclip -selection clipboard -t \"$0\" -o | wc -c"), target},
           {}, 60000)
      .trimmed()
      .toLongLong();
}

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

struct Go {
  double peak_before_mib = 0;      // the window's peak memory before the click
  double resident_before_mib = 0;  // and its resident memory then
  double owned_ms = 0;             // from the click until the clipboard is the window's
  double read_ms = 0;              // from the click until a reader has all of the target
  double plain_ms = 0;             // the median of three more readings of it
  QByteArray bytes;
};

// Pastes text into the box, rests the pointer on ＧＯ until the window is
// idle, clicks and times GO until another program (xclip) has read the
// target, then times three plain reads of it, and last reads it untimed.
Go MeasureGo(XSession& x, const QString& text, const QString& target) {
  x.PasteIntoTextBox(text);
  // Selecting all makes the window the owner of the primary selection, which
  // it can answer only once the paste is done; its size shows the text box
  // took every character.
  x.Key(QStringLiteral("ctrl+a"));
  const QByteArray utf8_text = text.toUtf8();
  QByteArray selected;
  const QDeadlineTimer deadline(60000);
  while (selected.size() != utf8_text.size() && !deadline.hasExpired()) {
    selected = x.Run({QStringLiteral("xclip"), QStringLiteral("-selection"),
                      QStringLiteral("primary"), QStringLiteral("-o")});
  }
  if (selected != utf8_text) qFatal("the text box did not take the whole text");
  // Something tiny on the clipboard, in place of what GO will copy.
  x.Run({QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("printf x | xclip -selection clipboard -i")});

  // The pointer comes to rest on ＧＯ first, as a hand brings it there before
  // it clicks; the window is idle again once it answers a request.
  x.Run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"),
         x.main_window(), QString::number(velunari::e2e::kGoButton.x()),
         QString::number(velunari::e2e::kGoButton.y())});
  QThread::msleep(1500);  // its tooltip opens meanwhile
  x.Run({QStringLiteral("xclip"), QStringLiteral("-selection"), QStringLiteral("primary"),
         QStringLiteral("-o")});

  xcb_connection_t* connection = xcb_connect(qPrintable(x.display()), nullptr);
  const xcb_atom_t clipboard = AtomNamed(connection, "CLIPBOARD");
  const xcb_window_t before = ClipboardOwner(connection, clipboard);
  Go go;
  go.peak_before_mib = PeakMiB(x.window_pid());
  go.resident_before_mib = StatusMiB(x.window_pid(), "VmRSS");
  QElapsedTimer timer;
  timer.start();
  xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
  while (ClipboardOwner(connection, clipboard) == before && timer.elapsed() < 60000) {
  }
  go.owned_ms = Ms(timer);
  const qsizetype first_size = CountRead(x, target);
  go.read_ms = Ms(timer);
  xcb_disconnect(connection);
  std::vector<double> plain;
  for (int run = 0; run < 3; ++run) {
    timer.restart();
    const qsizetype size = CountRead(x, target);
    plain.push_back(Ms(timer));
    if (size != first_size) qFatal("the clipboard changed between reads");
  }
  // What was read, with the clock stopped.
  go.bytes = Read(x, target);
  if (go.bytes.size() != first_size) qFatal("the first read was not the markup");
  go.plain_ms = Median(plain);
  return go;
}

// GO on the text a few times, a reader asking first for `target`: the
// median and the range of each figure.
QByteArray ReportGo(XSession& x, const QString& text, const QString& target, const char* name) {
  constexpr int kRounds = 5;
  std::vector<double> owned, read, plain;
  QByteArray bytes;
  for (int round = 0; round < kRounds; ++round) {
    const Go go = MeasureGo(x, text, target);
    if (round > 0 && go.bytes != bytes) qFatal("GO on the same text gave other markup");
    bytes = go.bytes;
    owned.push_back(go.owned_ms);
    read.push_back(go.read_ms);
    plain.push_back(go.plain_ms);
  }
  std::printf(
      "GO on %lld characters, median (range) of %d: %s ms until the clipboard is the window's; "
      "%s ms until xclip has read all %lld bytes of %s; the plain reads after it %s ms; ratio "
      "of the medians %.2f\n",
      static_cast<long long>(text.size()), kRounds, qPrintable(MedianAndRange(owned)),
      qPrintable(MedianAndRange(read)), static_cast<long long>(bytes.size()), name,
      qPrintable(MedianAndRange(plain)), Median(read) / Median(plain));
  return bytes;
}

void ReportGoOnLongText() {
  constexpr int kCharacters = 1000000;
  XSession x;
  if (!x.ok()) qFatal("%s", qPrintable(x.error()));
  QString text;
  text.reserve(kCharacters);
  for (int i = 0; i < kCharacters; ++i) text += QStringLiteral("こんにちは世界")[i % 7];
  const QByteArray markup = ReportGo(x, text, QStringLiteral("UTF8_STRING"), "UTF-8");
  if (markup.size() != 30LL * kCharacters) qFatal("the UTF-8 is not the markup");
  const QByteArray shift_jis =
      ReportGo(x, text, QStringLiteral("text/plain;charset=Shift_JIS"), "Shift_JIS");

  // Memory: one more GO, both encodings read.
  const Go go = MeasureGo(x, text, QStringLiteral("UTF8_STRING"));
  if (Read(x, QStringLiteral("text/plain;charset=Shift_JIS")) != shift_jis) {
    qFatal("the Shift_JIS changed");
  }
  const double encodings_mib = (markup.size() + shift_jis.size()) / 1048576.0;
  std::printf(
      "memory of GO, both encodings read: resident %.1f MiB before the click, %.1f MiB after, "
      "grown by %.1f MiB for encodings of %.1f MiB (UTF-8 %.1f + Shift_JIS %.1f); peak %.1f MiB "
      "before the click (the paste), %.1f MiB after\n",
      go.resident_before_mib, StatusMiB(x.window_pid(), "VmRSS"),
      StatusMiB(x.window_pid(), "VmRSS") - go.resident_before_mib, encodings_mib,
      markup.size() / 1048576.0, shift_jis.size() / 1048576.0, go.peak_before_mib,
      PeakMiB(x.window_pid()));

  // Readers that ask for many copies in one MULTIPLE request, or that ask
  // and never read: each encoding must be shared, not made again for each.
  constexpr int kCopies = 50;
  QStringList copies{QStringLiteral(VELUNARI_CLIPBOARD_PEER), QStringLiteral("multiple")};
  for (int i = 0; i < kCopies; ++i) {
    copies << QStringLiteral("UTF8_STRING") << QStringLiteral("VELUNARI_COPY_%1").arg(i);
  }
  // The first copy is served (in pieces, as the markup is larger than one
  // request), the rest refused: a list gets one copy of each encoding.
  const bool served = x.Run(copies, {}, 60000).startsWith("ready\nserved\n");
  const double peak_multiple = PeakMiB(x.window_pid());
  constexpr int kUnread = 500;
  std::unique_ptr<QProcess> unread =
      x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER),
               {QStringLiteral("unread"), QString::number(kUnread), QStringLiteral("UTF8_STRING")});
  unread->waitForReadyRead(10000);
  QThread::msleep(3000);  // time to answer them all
  const double peak_unread = PeakMiB(x.window_pid());
  unread->kill();
  unread->waitForFinished();
  std::printf(
      "peak memory with hostile readers: %.1f MiB after %d copies in one MULTIPLE request (%s), "
      "%.1f MiB after %d more requests never read\n",
      peak_multiple, kCopies, served ? "served" : "not served", peak_unread, kUnread);

  // Fifty readers that ask and never read, of UTF-8 and of Latin-1 (STRING,
  // which Qt would convert anew for each and keep for seconds): what each
  // kind adds to the resident memory.
  constexpr int kReaders = 50;
  QStringList added;
  for (const QString& target : {QStringLiteral("UTF8_STRING"), QStringLiteral("STRING")}) {
    const double before = StatusMiB(x.window_pid(), "VmRSS");
    std::unique_ptr<QProcess> readers =
        x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER),
                 {QStringLiteral("unread"), QString::number(kReaders), target});
    readers->waitForReadyRead(10000);
    QThread::msleep(3000);  // time to answer them all
    added << QStringLiteral("%1 +%2 MiB")
                 .arg(target)
                 .arg(StatusMiB(x.window_pid(), "VmRSS") - before, 0, 'f', 1);
    readers->kill();
    readers->waitForFinished();
  }
  std::printf(
      "resident memory added by %d requests never read, of each target: %s (encodings of "
      "%.1f MiB in UTF-8, %.1f MiB in Latin-1, each written once)\n",
      kReaders, qPrintable(added.join(QStringLiteral(", "))), markup.size() / 1048576.0,
      28.0 * kCharacters / 1048576.0);

  // The window closes; the process stays to serve the markup.
  x.CloseMainWindow();
  x.WaitForWindows(QStringLiteral("^Velunari$"), 0);
  QThread::msleep(500);
  const double resident_closed = StatusMiB(x.window_pid(), "VmRSS");
  const long long ticks_before = CpuTicks(x.window_pid());
  QThread::msleep(5000);
  const long long idle_ticks = CpuTicks(x.window_pid()) - ticks_before;
  constexpr int kReads = 20;
  for (int i = 0; i < kReads; ++i) {
    if (x.Clipboard() != markup) qFatal("the kept markup changed");
  }
  std::printf(
      "after the window closed: %s; %.1f MiB resident, %lld clock ticks of processor time in 5 s "
      "of waiting, %.1f MiB resident after %d more reads\n",
      ::kill(static_cast<pid_t>(x.window_pid()), 0) == 0 ? "still serving" : "ended",
      resident_closed, idle_ticks, StatusMiB(x.window_pid(), "VmRSS"), kReads);
}

// What a user pastes: kana with some ASCII.
QString KanaWithAscii(int characters) {
  const QString kana = QStringLiteral("あいうえおかきくけこさしすせそ");
  QString text;
  text.reserve(characters);
  for (int i = 0; i < characters; ++i) {
    text += i % 8 == 7 ? QChar(u'a' + i / 8 % 26) : kana[i % kana.size()];
  }
  return text;
}

// GO as a user meets it: each round in a program started afresh on an X
// server of its own, in the C.UTF-8 locale, the text pasted, the pointer
// resting on ＧＯ, the click sent through XTest and the first read made by
// xclip; each round's first read against the plain reads after it.
void ReportGoAfresh() {
  constexpr int kRounds = 7;
  const QString text = KanaWithAscii(1000000);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  for (const auto& [target, name] :
       {std::pair{QStringLiteral("UTF8_STRING"), "UTF-8"},
        std::pair{QStringLiteral("text/plain;charset=Shift_JIS"), "Shift_JIS"}}) {
    std::vector<double> owned, read, plain, ratio;
    qsizetype bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
      XSession x(false);
      if (!x.ok()) qFatal("%s", qPrintable(x.error()));
      x.SetClients({}, environment);
      if (!x.StartProgram(QStringLiteral(VELUNARI_BINARY), {}, QStringLiteral("^Velunari$"))) {
        qFatal("%s", qPrintable(x.error()));
      }
      const Go go = MeasureGo(x, text, target);
      bytes = go.bytes.size();
      owned.push_back(go.owned_ms);
      read.push_back(go.read_ms);
      plain.push_back(go.plain_ms);
      ratio.push_back(go.read_ms / go.plain_ms);
    }
    std::printf(
        "GO afresh on %lld characters of kana with some ASCII, median (range) of %d rounds, "
        "each in a new program: %s ms until the clipboard is the window's; %s ms until xclip "
        "has read all %lld bytes of %s; the plain reads after it %s ms; first read over plain "
        "read %s\n",
        static_cast<long long>(text.size()), kRounds, qPrintable(MedianAndRange(owned)),
        qPrintable(MedianAndRange(read)), static_cast<long long>(bytes), name,
        qPrintable(MedianAndRange(plain)), qPrintable(MedianAndRange(ratio, 2)));
    std::fflush(stdout);
  }
}

// Runs one of the in-process benchmarks on a server of its own and gives
// the lines it prints.
QList<QByteArray> OutputOf(const QString& binary) {
  XSession x(false);
  if (!x.ok()) qFatal("%s", qPrintable(x.error()));
  std::unique_ptr<QProcess> run = x.Launch(binary, {});
  run->waitForFinished(600000);
  const QByteArray output = run->readAllStandardOutput().trimmed();
  if (run->exitStatus() != QProcess::NormalExit || run->exitCode() != 0 || output.isEmpty()) {
    qFatal("%s: %s", qPrintable(binary), run->readAllStandardError().constData());
  }
  return output.split('\n');
}

void ReportTyping() {
  const QList<QByteArray> figures =
      OutputOf(QStringLiteral(TYPING_BENCHMARK_BINARY)).first().split(' ');
  if (figures.size() != 4) qFatal("typing benchmark: unexpected output");
  std::printf("typing in a %s-character text: Text1 %s ms a key, bare QLineEdit %s ms, ratio %s\n",
              figures[0].constData(), figures[1].constData(), figures[2].constData(),
              figures[3].constData());
}

// Each line: median, slowest, runs, then what the text is.
void ReportPreview() {
  for (const QByteArray& line : OutputOf(QStringLiteral(PREVIEW_BENCHMARK_BINARY))) {
    const QList<QByteArray> figures = line.split(' ');
    if (figures.size() < 4) qFatal("preview benchmark: unexpected output");
    std::printf("GO's preview tooltip, %s: %s ms (median of %s), slowest %s ms\n",
                figures.mid(3).join(' ').constData(), figures[0].constData(),
                figures[2].constData(), figures[1].constData());
  }
}

// Starts a program where the copy is measured (on X11, or in the Wayland
// session).
using Launcher = std::function<std::unique_ptr<QProcess>(const QString&, const QStringList&)>;

constexpr int kCopyRuns = 9;

// A copy from the shell: `command` runs to its return and leaves a process
// of the same command line serving the clipboard (velunari --copy, xclip -i,
// wl-copy). Gives a pidfd of that process, which tells its end, and its PID.
int StartServing(const Launcher& launch, const QStringList& command, pid_t* pid) {
  std::unique_ptr<QProcess> copy = launch(command.first(), command.mid(1));
  if (!copy->waitForFinished(20000) || copy->exitStatus() != QProcess::NormalExit ||
      copy->exitCode() != 0) {
    qFatal("%s failed: %s", qPrintable(command.first()), copy->readAllStandardError().constData());
  }
  const QList<qint64> serving = velunari::e2e::ProcessesRunning(command);
  if (serving.size() != 1) qFatal("no process serves the copy of %s", qPrintable(command.first()));
  *pid = static_cast<pid_t>(serving.first());
  // Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
  const auto pidfd = static_cast<int>(::syscall(SYS_pidfd_open, *pid, 0));
  if (pidfd < 0) qFatal("pidfd_open: %s", std::strerror(errno));
  return pidfd;
}

// The clock's time when the process of the pidfd had ended.
double EndedMs(int pidfd, const QElapsedTimer& clock) {
  pollfd ended{pidfd, POLLIN, 0};
  int ready = 0;
  while ((ready = ::poll(&ended, 1, 20000)) < 0 && errno == EINTR) {
  }
  if (ready != 1) qFatal("the process serving the copy did not end");
  const double ms = Ms(clock);
  ::close(pidfd);
  return ms;
}

// Another program copies; gives the time from its copy until the process
// of the pidfd has ended.
using CopyOver = std::function<double(int pidfd)>;

// From the moment the X server gives the clipboard to xclip -i (as XFixes
// tells it).
double XCopyOver(XSession& x, int pidfd) {
  xcb_connection_t* connection = xcb_connect(qPrintable(x.display()), nullptr);
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
  if (xfixes == nullptr || xfixes->present == 0) qFatal("the X server has no XFixes");
  free(xcb_xfixes_query_version_reply(
      connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, 0), nullptr));
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_atom_t clipboard = AtomNamed(connection, "CLIPBOARD");
  xcb_xfixes_select_selection_input(connection, screen->root, clipboard,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
  ClipboardOwner(connection, clipboard);  // a round trip: the server has heard it
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QProcess> xclip =
      x.Launch(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                         QStringLiteral("-i"), QStringLiteral("/dev/null")});
  double copied_ms = -1;
  pollfd events{xcb_get_file_descriptor(connection), POLLIN, 0};
  while (copied_ms < 0) {
    if (::poll(&events, 1, 20000) == 0) qFatal("xclip did not take the clipboard");
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      if ((event->response_type & 0x7F) == xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY) {
        copied_ms = Ms(clock);
      }
      free(event);
    }
    if (xcb_connection_has_error(connection) != 0) qFatal("the X server went away");
  }
  const double ended_ms = EndedMs(pidfd, clock);
  xcb_disconnect(connection);
  xclip->waitForFinished();
  return ended_ms - copied_ms;
}

// The times until the serving process has ended, after another program's
// copy and after SIGTERM, each "median (range)" of kCopyRuns copies made
// afresh by command(run).
struct CopyEnds {
  QString on_copy;
  QString on_sigterm;
};

CopyEnds MeasureCopyEnds(const Launcher& launch, const std::function<QStringList(int)>& command,
                         const CopyOver& copy_over) {
  std::vector<double> copied, terminated;
  for (int run = 0; run < kCopyRuns; ++run) {
    pid_t pid = 0;
    copied.push_back(copy_over(StartServing(launch, command(2 * run), &pid)));
    const int pidfd = StartServing(launch, command(2 * run + 1), &pid);
    QElapsedTimer clock;
    clock.start();
    ::kill(pid, SIGTERM);
    terminated.push_back(EndedMs(pidfd, clock));
  }
  return {MedianAndRange(copied), MedianAndRange(terminated)};
}

// where: the window system; copier: the other program that copies, and the
// floor, as it ends when it loses the clipboard; from: where the time of its
// copy starts.
void PrintCopyEnds(const char* where, const char* copier, const char* from,
                   const CopyEnds& velunari, const CopyEnds& floor) {
  std::printf(
      "velunari --copy on %s, until the serving process has ended (median and range of %d): "
      "after another program's copy (%s, %s) %s ms, %s's own %s ms; after SIGTERM %s ms, %s's "
      "own %s ms\n",
      where, kCopyRuns, copier, from, qPrintable(velunari.on_copy), copier,
      qPrintable(floor.on_copy), qPrintable(velunari.on_sigterm), copier,
      qPrintable(floor.on_sigterm));
  std::fflush(stdout);
}

// How soon the process serving velunari --copy ends once another program
// has copied, and on SIGTERM, against the shell's own clipboard tools: on
// X11 (xclip) and on headless sway (wl-copy).
void ReportCopyEnd() {
  const QString text = QStringLiteral("終わり%1-").arg(QCoreApplication::applicationPid());
  const auto velunari = [&text](int run) {
    return QStringList{QStringLiteral(VELUNARI_BINARY), QStringLiteral("--copy"),
                       text + QString::number(run)};
  };
  // The command lines as QProcess starts them, the program's path first.
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  {
    XSession x(false);
    if (!x.ok()) qFatal("%s", qPrintable(x.error()));
    const Launcher launch = [&x](const QString& program, const QStringList& arguments) {
      return x.Launch(program, arguments);
    };
    const CopyOver copy_over = [&x](int pidfd) { return XCopyOver(x, pidfd); };
    // xclip -i serves a file, whose name makes the command line its own.
    QTemporaryDir folder;
    const auto xclip_copy = [&](int run) {
      const QString file = folder.filePath(QString::number(run));
      QFile written(file);
      if (!written.open(QIODevice::WriteOnly) || written.write("x") != 1) {
        qFatal("cannot write %s", qPrintable(file));
      }
      return QStringList{xclip, QStringLiteral("-selection"), QStringLiteral("clipboard"),
                         QStringLiteral("-i"), file};
    };
    const CopyEnds ours = MeasureCopyEnds(launch, velunari, copy_over);
    PrintCopyEnds("X11 (Xvfb)", "xclip -i", "from the X server's change of owner", ours,
                  MeasureCopyEnds(launch, xclip_copy, copy_over));
  }
#ifdef VELUNARI_WAYLAND_BENCHMARK
  using velunari::e2e::Compositor;
  using velunari::e2e::WaylandSession;
  WaylandSession wayland(Compositor::kSway);
  if (!wayland.ok()) qFatal("%s", qPrintable(wayland.error()));
  const Launcher launch = [&wayland](const QString& program, const QStringList& arguments) {
    return wayland.Launch(program, arguments);
  };
  const QString wl_copy = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
  // From wl-copy's start: nothing outside the compositor tells when it has
  // the clipboard.
  const CopyOver copy_over = [&](int pidfd) {
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> copy = launch(wl_copy, {QStringLiteral("--"), QStringLiteral("x")});
    const double ended_ms = EndedMs(pidfd, clock);
    copy->waitForFinished();
    return ended_ms;
  };
  const auto wl_copy_copy = [&](int run) {
    return QStringList{wl_copy, QStringLiteral("--"), text + QString::number(run)};
  };
  const CopyEnds ours = MeasureCopyEnds(launch, velunari, copy_over);
  PrintCopyEnds("Wayland (headless sway, data control)", "wl-copy", "from its start", ours,
                MeasureCopyEnds(launch, wl_copy_copy, copy_over));
#endif
}

#ifdef VELUNARI_WAYLAND_BENCHMARK
// Fifty Wayland readers of plain text at once. sway offers data control:
// the program writes the UTF-8 once and every reader's pipe as far as it
// takes, in turn, on the thread that serves the clipboard.
void ReportWaylandReaders() {
  using velunari::e2e::Compositor;
  using velunari::e2e::WaylandSession;
  constexpr int kCharacters = 300000;
  constexpr int kReaders = 50;
  WaylandSession wayland(Compositor::kSway);
  if (!wayland.ok() || !wayland.StartProgram()) qFatal("%s", qPrintable(wayland.error()));
  QString text;
  for (int i = 0; i < kCharacters; ++i) text += QStringLiteral("こんにちは世界")[i % 7];
  const qint64 markup_bytes = 30LL * kCharacters;
  if (!wayland.PasteIntoTextBox(text)) qFatal("the paste was not taken");
  // Tab through the heart box and both swatches to ＧＯ, and press it once:
  // the window handles the keys after the paste, while a reader is
  // answered at once, with the clipboard as it is until then.
  wayland.Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                QStringLiteral("Tab"), QStringLiteral("space")});
  const QDeadlineTimer copied(30000);
  while (wayland.Paste(QStringLiteral("text/plain")).size() != markup_bytes) {
    if (copied.hasExpired()) qFatal("GO did not copy the pasted text");
    QThread::msleep(100);
  }
  const qint64 pid = wayland.window_pid();
  const double before = StatusMiB(pid, "VmRSS");
  // From the first reader's start: served at once, the first ones can be
  // done before the last has started.
  QElapsedTimer timer;
  timer.start();
  std::vector<std::unique_ptr<QProcess>> readers;
  for (int i = 0; i < kReaders; ++i) {
    readers.push_back(wayland.Launch(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("wl-paste -n -t text/plain | wc -c")}));
  }
  double peak = before;
  int whole = 0;
  for (const auto& reader : readers) {
    while (!reader->waitForFinished(10)) peak = std::max(peak, StatusMiB(pid, "VmRSS"));
    whole += reader->readAllStandardOutput().trimmed().toLongLong() == markup_bytes ? 1 : 0;
  }
  const double all_ms = Ms(timer);
  std::printf(
      "Wayland (sway), %d readers of text/plain at once, %.1f MiB of markup each: %d read it "
      "whole in %.0f ms; resident memory %.1f MiB before, at most %.1f MiB meanwhile, %.1f MiB "
      "after\n",
      kReaders, markup_bytes / 1048576.0, whole, all_ms, before, peak, StatusMiB(pid, "VmRSS"));
}
#endif

}  // namespace

// With names given (start-up, go, go-afresh, typing, preview, wayland,
// copy-end), runs only those.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList wanted = app.arguments().mid(1);
  const std::vector<std::pair<QString, void (*)()>> reports{
      {QStringLiteral("start-up"), ReportStartUp},       {QStringLiteral("go"), ReportGoOnLongText},
      {QStringLiteral("go-afresh"), ReportGoAfresh},     {QStringLiteral("typing"), ReportTyping},
      {QStringLiteral("preview"), ReportPreview},
#ifdef VELUNARI_WAYLAND_BENCHMARK
      {QStringLiteral("wayland"), ReportWaylandReaders},
#endif
      {QStringLiteral("copy-end"), ReportCopyEnd},
  };
  QStringList names;
  for (const auto& [name, report] : reports) names << name;
  for (const QString& name : wanted) {
    if (names.contains(name)) continue;
    std::fprintf(stderr, "window_benchmark: no part named '%s'\nUsage: window_benchmark [%s]...\n",
                 qPrintable(name), qPrintable(names.join(u'|')));
    return 2;
  }
  for (const auto& [name, report] : reports) {
    if (wanted.isEmpty() || wanted.contains(name)) report();
  }
  return 0;
}

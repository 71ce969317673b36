// The standard streams on Windows as --print and --copy use them: the bytes
// of a pipe as they are, in and out (no text mode: no "\r\n" for "\n", no
// end at 0x1A), the end of the input and a reader gone as on Unix.
#include "standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QTest>
#include <cerrno>
#include <string>

namespace velunari {
namespace {

// An anonymous pipe as the C run time's descriptors, as a shell hands one.
struct Pipe {
  Pipe() {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (CreatePipe(&read_end, &write_end, nullptr, 0)) {
      read = _open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY);
      write = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY);
    }
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (read >= 0) _close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) _close(write);
    write = -1;
  }
  int read = -1;
  int write = -1;
};

const std::string kBytes("line\r\nnext\n\x1A after\x1A\n", 22);

}  // namespace

class StandardStreamsTest : public QObject {
  Q_OBJECT

 private slots:
  void BytesGoThroughAsTheyAre() {
    Pipe pipe;
    QVERIFY(pipe.read >= 0 && pipe.write >= 0);
    QCOMPARE(WriteOutput(pipe.write, kBytes, true), std::ptrdiff_t(kBytes.size()));
    pipe.CloseWrite();
    std::string read(64, '\0');
    const std::ptrdiff_t got = ReadInput(pipe.read, read.data(), read.size());
    QCOMPARE(std::string(read.data(), static_cast<std::size_t>(got)), kBytes);
    // The writer gone, the input is at its end.
    QCOMPARE(ReadInput(pipe.read, read.data(), read.size()), std::ptrdiff_t(0));
  }

  void ReadableWhenThereIsSomethingOrTheEnd() {
    Pipe pipe;
    QVERIFY(!InputReadable(pipe.read, 0));
    QCOMPARE(WriteOutput(pipe.write, "x", false), std::ptrdiff_t(1));
    QVERIFY(InputReadable(pipe.read, 0));
    char byte = 0;
    QCOMPARE(ReadInput(pipe.read, &byte, 1), std::ptrdiff_t(1));
    QVERIFY(!InputReadable(pipe.read, 0));
    pipe.CloseWrite();
    QVERIFY(InputReadable(pipe.read, 0));
  }

  void AReaderGoneIsABrokenPipe() {
    Pipe pipe;
    pipe.CloseRead();
    errno = 0;
    QCOMPARE(WriteOutput(pipe.write, kBytes, true), std::ptrdiff_t(-1));
    QCOMPARE(errno, EPIPE);
  }
};

}  // namespace velunari

QTEST_APPLESS_MAIN(velunari::StandardStreamsTest)
#include "standard_streams_test.moc"

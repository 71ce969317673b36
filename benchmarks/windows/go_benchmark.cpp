// ＧＯ on Windows, measured: a pasted text of 1,000,000 Japanese characters
// made into the gradient's markup (as ＧＯ does: the core keeps the text and
// finds its characters) and put on the clipboard by the Windows clipboard,
// which renders every format at the copy (CF_UNICODETEXT, CF_TEXT in
// Shift_JIS, CF_LOCALE); against the floor of copying as many bytes into
// fresh memory. Prints the median and range of seven rounds, in
// milliseconds. Runs on Qt's Windows platform (under Wine in the build:
// scripts/benchmark.sh).
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "color_value.h"
#include "go_command.h"
#include "windows_clipboard.h"

namespace {

constexpr int kRounds = 7;
constexpr std::size_t kCharacters = 1'000'000;

struct Figures {
  double median;
  double low;
  double high;
};

Figures Of(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front(), times.back()};
}

void Print(const char* what, const Figures& figures) {
  std::printf("%-62s %8.1f ms (%.1f-%.1f)\n", what, figures.median, figures.low, figures.high);
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  std::u16string text;
  text.reserve(kCharacters);
  const std::u16string kana = u"あいうえおかきくけこさしすせそ日本語";
  while (text.size() < kCharacters) text += kana;
  text.resize(kCharacters);

  const std::unique_ptr<velunari::WindowsClipboard> clipboard =
      velunari::WindowsClipboard::ForThisSession();
  if (clipboard == nullptr) {
    std::fputs("go_benchmark: not on Qt's Windows platform\n", stderr);
    return 1;
  }
  std::vector<double> go;
  std::vector<double> floor;
  std::size_t bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    const std::shared_ptr<const velunari::MarkupSource> markup =
        velunari::GoMarkup({.text = text,
                            .start_color = 0x0000FF,
                            .end_color = 0xFF0000,
                            .heart_ticked = true,
                            .picture_ticked = false});
    if (!clipboard->ReplaceMarkup(markup)) {
      std::fputs("go_benchmark: the clipboard refused the copy\n", stderr);
      return 1;
    }
    go.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    bytes = markup->Size(velunari::Encoding::Utf16) + markup->Size(velunari::Encoding::ShiftJis);

    const std::string source(bytes, 'x');
    timer.start();
    auto copy = std::make_unique<char[]>(bytes);
    std::memcpy(copy.get(), source.data(), bytes);
    floor.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (copy[bytes / 2] != 'x') return 1;
  }
  std::printf("1,000,000 Japanese characters: %.1f MB of markup rendered (UTF-16 and Shift_JIS)\n",
              static_cast<double>(bytes) / 1e6);
  Print("GO until the clipboard holds every format", Of(go));
  Print("memcpy of as many bytes into fresh memory", Of(floor));
  return 0;
}

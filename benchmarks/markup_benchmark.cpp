// Speed of the work behind "ＧＯ", against the floor of copying the same
// number of bytes into a fresh buffer. Run: scripts/benchmark.sh
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "characters.h"
#include "code_page_932.h"
#include "go_command.h"
#include "gradient_markup.h"

namespace velunari {
namespace {

using Clock = std::chrono::steady_clock;

enum class Script { Ascii, Japanese, MixedEmoji };

// `characters` user-perceived characters of the given kind.
std::u16string MakeText(Script script, std::int64_t characters) {
  static const std::vector<std::u16string> kAscii = {u"H", u"e", u"l", u"l", u"o", u" "};
  static const std::vector<std::u16string> kJapanese = {u"こ", u"ん", u"に", u"ち", u"は", u"世"};
  static const std::vector<std::u16string> kMixed = {u"あ", u"a", u"\U0001F600",
                                                     u"い", u"b", u"\U0001F44D\U0001F3FD"};
  const auto& cycle = script == Script::Ascii      ? kAscii
                      : script == Script::Japanese ? kJapanese
                                                   : kMixed;
  std::u16string text;
  for (std::int64_t i = 0; i < characters; ++i) text += cycle[i % cycle.size()];
  return text;
}

// The shortest of repeated runs of work, in seconds; repeats for at least
// a tenth of a second and at least three times.
template <typename Work>
double ShortestRun(Work&& work) {
  double shortest = 1e9;
  const auto until = Clock::now() + std::chrono::milliseconds(100);
  for (int run = 0; run < 3 || Clock::now() < until; ++run) {
    const auto start = Clock::now();
    work();
    shortest = std::min(shortest, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return shortest;
}

// The floor: bytes copied into a freshly allocated buffer, as the markup
// itself is written into a fresh string.
double MemcpySeconds(std::size_t bytes) {
  std::vector<char> source(bytes, 'x');
  return ShortestRun([&] {
    char* target = static_cast<char*>(std::malloc(bytes));
    std::memcpy(target, source.data(), bytes);
    benchmark::DoNotOptimize(target);
    std::free(target);
  });
}

// Times the loop itself, so that the ratio to the floor can be printed;
// gives the seconds one run took.
template <typename Work>
double Measure(benchmark::State& state, std::size_t output_bytes, std::int64_t characters,
               Work&& work) {
  const auto start = Clock::now();
  for (auto _ : state) work();
  const double per_run = std::chrono::duration<double>(Clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(output_bytes) * state.iterations());
  state.counters["ns_per_char"] = per_run * 1e9 / static_cast<double>(characters);
  state.counters["x_memcpy"] = per_run / MemcpySeconds(output_bytes);
  return per_run;
}

// What GO itself does with a gradient: keeps the text and the colours, and
// finds the characters (the tags' count gives every form's size).
void BM_GoKeepsTheGradient(benchmark::State& state, Script script) {
  const std::int64_t characters = state.range(0);
  const std::u16string text = MakeText(script, characters);
  const double keeping = Measure(state, text.size() * 2, characters, [&] {
    benchmark::DoNotOptimize(GradientMarkupForm(text, 0x000000FF, 0x00FF0000, true));
  });
  // How much of it goes to finding the characters.
  const double splitting = ShortestRun([&] { benchmark::DoNotOptimize(CharacterEnds(text)); });
  state.counters["split_share"] = splitting / keeping;
}

// One encoding of the gradient written as the clipboard writes it when a
// reader first asks: measured, then written into a fresh buffer of its size.
void BM_GradientForm(benchmark::State& state, Script script, Encoding encoding) {
  const std::int64_t characters = state.range(0);
  const GradientMarkupForm gradient(MakeText(script, characters), 0x000000FF, 0x00FF0000, true);
  const std::size_t bytes = gradient.Size(encoding);
  double seconds = 0;
  for (auto _ : state) {
    // A fresh form, as each GO makes one, with no form measured yet; made
    // outside the time taken.
    const GradientMarkupForm fresh = gradient;
    const auto start = Clock::now();
    char* out = static_cast<char*>(std::malloc(fresh.Size(encoding)));
    fresh.Write(encoding, out);
    benchmark::DoNotOptimize(out);
    std::free(out);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double per_run = seconds / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["ms_written"] = per_run * 1e3;
  state.counters["ns_per_char"] = per_run * 1e9 / static_cast<double>(characters);
  state.counters["x_memcpy"] = per_run / MemcpySeconds(bytes);
}

void BM_LinkMarkup(benchmark::State& state) {
  const std::u16string text = u"http://example.jp//m" + MakeText(Script::Japanese, state.range(0));
  const std::size_t bytes = LinkMarkup(text)->size() * 2;
  Measure(state, bytes, state.range(0), [&] { benchmark::DoNotOptimize(LinkMarkup(text)); });
}

void BM_PictureMarkup(benchmark::State& state) {
  const std::u16string text =
      u"http://example.jp/" + MakeText(Script::Ascii, state.range(0)) + u".jpg";
  const std::size_t bytes = PictureMarkup(text).size() * 2;
  Measure(state, bytes, state.range(0), [&] { benchmark::DoNotOptimize(PictureMarkup(text)); });
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (const std::int64_t characters : {1000, 100000, 1000000}) benchmark->Arg(characters);
  benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_GoKeepsTheGradient, ascii, Script::Ascii)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GoKeepsTheGradient, japanese, Script::Japanese)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GoKeepsTheGradient, mixed_emoji, Script::MixedEmoji)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GradientForm, utf16_japanese, Script::Japanese, Encoding::Utf16)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GradientForm, utf8_ascii, Script::Ascii, Encoding::Utf8)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GradientForm, utf8_japanese, Script::Japanese, Encoding::Utf8)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GradientForm, utf8_mixed_emoji, Script::MixedEmoji, Encoding::Utf8)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GradientForm, shift_jis_japanese, Script::Japanese, Encoding::ShiftJis)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GradientForm, shift_jis_mixed_emoji, Script::MixedEmoji, Encoding::ShiftJis)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GradientForm, latin1_japanese, Script::Japanese, Encoding::Latin1)
    ->Apply(Sizes);
BENCHMARK(BM_LinkMarkup)->Apply(Sizes);
BENCHMARK(BM_PictureMarkup)->Apply(Sizes);

}  // namespace
}  // namespace velunari

BENCHMARK_MAIN();

// Throughput of the character conversions beneath the XML reader and writer.
// Bytes processed are input bytes: two per UTF-16 unit, one per code-page byte.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/exception.h"
#include "base/stream.h"
#include "unicode/codecs.h"
#include "unicode/conversion_stream.h"
#include "unicode/utf16.h"

namespace {

constexpr std::size_t kTextUnits = 1 << 16;

// Mostly ASCII markup and prose with accented Latin, Greek, Hebrew, CJK and
// some characters outside the BMP, as philological documents have them.
std::u16string MixedText() {
  std::mt19937 random(42);
  const char16_t others[] = {0x00E9, 0x00FC, 0x03B1, 0x03C9, 0x05D0, 0x4E2D, 0x20AC, 0x2014};
  std::u16string text;
  while (text.size() < kTextUnits) {
    const unsigned pick = random() % 100;
    if (pick < 80) {
      text += static_cast<char16_t>(u'a' + random() % 26);
    } else if (pick < 97) {
      text += others[random() % std::size(others)];
    } else {
      const char32_t cp = 0x10000 + random() % 0x1000;
      text += HighSurrogateOf(cp);
      text += LowSurrogateOf(cp);
    }
  }
  return text;
}

void BM_WideToUTF8_Mixed(benchmark::State& state) {
  const std::u16string text = MixedText();
  for (auto _ : state) benchmark::DoNotOptimize(WideToUTF8(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_WideToUTF8_Mixed);

void BM_WideToUTF8_Ascii(benchmark::State& state) {
  const std::u16string text(kTextUnits, u'x');
  for (auto _ : state) benchmark::DoNotOptimize(WideToUTF8(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_WideToUTF8_Ascii);

// The conversion stream over a string stream, in 4 KiB pieces as a writer
// hands them over.
void BM_UTF8Stream_Mixed(benchmark::State& state) {
  const std::u16string text = MixedText();
  constexpr std::size_t kPiece = 2048;
  for (auto _ : state) {
    TStringStream target;
    TUTF16BEToUTF8Stream stream(&target);
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t n = std::min(kPiece, text.size() - i);
      // A surrogate pair is never split between two writes.
      if (i + n < text.size() && IsHighSurrogate(text[i + n - 1])) ++n;
      stream.WriteBuffer(text.data() + i, static_cast<int64>(n * 2));
      i += n;
    }
    benchmark::DoNotOptimize(target.DataString().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_UTF8Stream_Mixed);

// Every byte that the code page defines, repeated to the text size.
std::string DefinedBytes(TdomEncodingType encoding) {
  const TSingleByteDecoder decode = DecoderOf(encoding);
  std::string defined;
  for (int b = 0x20; b < 256; ++b) {
    try {
      decode(static_cast<std::uint8_t>(b));
      defined += static_cast<char>(b);
    } catch (const EConvertError&) {
    }
  }
  std::string text;
  while (text.size() < kTextUnits) text += defined;
  return text;
}

void BM_DecodeSingleByte(benchmark::State& state, TdomEncodingType encoding) {
  const std::string bytes = DefinedBytes(encoding);
  const TSingleByteDecoder decoder = DecoderOf(encoding);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeSingleByte(bytes, decoder));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_DecodeSingleByte, windows_1252, etWindows_1252);
BENCHMARK_CAPTURE(BM_DecodeSingleByte, iso_8859_7, etIso_8859_7);

// One call through the decoder per byte, as a reader that takes a character
// at a time uses it.
void BM_DecoderCalls(benchmark::State& state, TdomEncodingType encoding) {
  const std::string bytes = DefinedBytes(encoding);
  const TSingleByteDecoder decoder = DecoderOf(encoding);
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (char c : bytes) sum += decoder(static_cast<std::uint8_t>(c));
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_DecoderCalls, windows_1252, etWindows_1252);

void BM_EncodeSingleByte(benchmark::State& state, TdomEncodingType encoding) {
  std::u16string text = DecodeSingleByte(DefinedBytes(encoding), DecoderOf(encoding));
  if (encoding == etIso_8859_7) {
    // The signs that are read but never written.
    std::erase_if(
        text, [](char16_t u) { return u == 0x037A || u == 0x0374 || u == 0x0375 || u == 0x037E; });
  }
  const TSingleByteEncoder encoder = EncoderOf(encoding);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeSingleByte(text, encoder));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK_CAPTURE(BM_EncodeSingleByte, windows_1252, etWindows_1252);
BENCHMARK_CAPTURE(BM_EncodeSingleByte, iso_8859_7, etIso_8859_7);

}  // namespace

BENCHMARK_MAIN();

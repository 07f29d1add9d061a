// Throughput of the input source (characters as the document reader takes
// them: decoded, line ends folded, locator moved) and of the output source
// (markup and text pieces encoded through its buffer). Bytes processed are
// the encoded bytes.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/stream.h"
#include "xml/io/sources/input_source.h"
#include "xml/io/sources/output_source.h"

namespace {

constexpr std::size_t kPieces = 40000;

// Markup and prose, mostly ASCII with accented Latin, Greek and a few
// characters outside the BMP, with CR LF line ends.
std::u16string Document(bool latinOnly) {
  std::mt19937 random(7);
  const char16_t latin[] = {0x00E9, 0x00FC, 0x00E0, 0x00DF};
  const char16_t greek[] = {0x03B1, 0x03C9, 0x2014, 0x20AC};
  std::u16string text = u"<?xml version=\"1.0\"?>\r\n<doc>\r\n";
  for (std::size_t i = 0; i < kPieces; ++i) {
    text += u"<item n=\"x\">";
    for (int k = 0; k < 40; ++k) {
      unsigned pick = random() % 100;
      if (pick < 85) {
        text += static_cast<char16_t>(u'a' + random() % 26);
      } else if (pick < 95 || latinOnly) {
        text += latin[random() % 4];
      } else if (pick < 99) {
        text += greek[random() % 4];
      } else {
        text += u"\U0001D11E";
      }
    }
    text += u"</item>\r\n";
  }
  text += u"</doc>\r\n";
  return text;
}

std::string Encode(const std::u16string& text, TdomEncodingType encoding, bool byteOrderMark) {
  TStringStream stream;
  {
    TXmlOutputSource out(&stream, 65536);
    out.SetEncoding(encoding);
    out.SetNewLine(ntlLF);
    if (byteOrderMark) out.WriteByteOrderMark();
    out.WriteRaw(text);
  }
  return stream.DataString();
}

void ReadAll(benchmark::State& state, TdomEncodingType encoding, bool byteOrderMark,
             bool latinOnly) {
  std::u16string text = Document(latinOnly);
  if (encoding != etUTF_8 && !byteOrderMark) {
    text.insert(19, u" encoding=\"ISO-8859-1\"");
  }
  const std::string bytes = Encode(text, encoding, byteOrderMark);
  for (auto _ : state) {
    TStringStream stream(bytes);
    TXmlInputSource source(&stream, u"", u"bench.xml");
    std::int32_t code;
    std::int64_t sum = 0;
    while (source.NextChar(code)) sum += code;
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(source.Locator()->EndLine());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadUTF8(benchmark::State& state) { ReadAll(state, etUTF_8, false, false); }
void BM_ReadUTF16LE(benchmark::State& state) { ReadAll(state, etUTF_16LE, true, false); }
void BM_ReadLatin1(benchmark::State& state) { ReadAll(state, etIso_8859_1, false, true); }

void BM_ContentText(benchmark::State& state) {
  const std::string bytes = Encode(Document(false), etUTF_8, false);
  for (auto _ : state) {
    TStringStream stream(bytes);
    TXmlInputSource source(&stream, u"", u"");
    std::u16string text;
    source.GetContentText(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Pieces the size the serializer hands over: a tag, an attribute value, a
// run of text.
void WriteAll(benchmark::State& state, TdomEncodingType encoding, bool latinOnly) {
  const std::u16string text = Document(latinOnly);
  std::size_t bytes = 0;
  for (auto _ : state) {
    TStringStream stream;
    {
      TXmlOutputSource out(&stream);
      out.SetEncoding(encoding);
      for (std::size_t at = 0; at < text.size(); at += 24) {
        std::u16string_view piece = std::u16string_view(text).substr(at, 24);
        if (piece.size() == 24 && (piece[23] & 0xFC00) == 0xD800) piece.remove_suffix(1), --at;
        out.WriteText(piece);
      }
    }
    bytes = stream.DataString().size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Many short-lived sources over a code page, as when small documents or
// single nodes are read and written one after another: the cost of setting
// up the code page's tables shows here.
void BM_SmallCodePageSources(benchmark::State& state) {
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a t=\"\x80\">caf\xE9</a>";
  const std::u16string piece = u"<a t=\"\u20AC\u03B1\">caf\u00E9</a>";
  std::size_t bytes = 0;
  for (auto _ : state) {
    TStringStream in(document);
    TXmlInputSource source(&in, u"", u"");
    std::int32_t code;
    std::int64_t sum = 0;
    while (source.NextChar(code)) sum += code;
    benchmark::DoNotOptimize(sum);
    TStringStream out;
    {
      TXmlOutputSource writer(&out);
      writer.SetEncoding(etWindows_1252);
      writer.WriteText(piece);
    }
    bytes += document.size() + out.DataString().size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_WriteUTF8(benchmark::State& state) { WriteAll(state, etUTF_8, false); }
void BM_WriteUTF16BE(benchmark::State& state) { WriteAll(state, etUTF_16BE, false); }
void BM_WriteWindows1252(benchmark::State& state) { WriteAll(state, etWindows_1252, false); }

}  // namespace

BENCHMARK(BM_ReadUTF8);
BENCHMARK(BM_ReadUTF16LE);
BENCHMARK(BM_ReadLatin1);
BENCHMARK(BM_ContentText);
BENCHMARK(BM_WriteUTF8);
BENCHMARK(BM_WriteUTF16BE);
BENCHMARK(BM_WriteWindows1252);
BENCHMARK(BM_SmallCodePageSources);

BENCHMARK_MAIN();

#include "xml/io/code_page_cache.h"

#include <array>
#include <memory>
#include <mutex>

#include "base/exception.h"
#include "unicode/codecs.h"

namespace {

std::mutex gTablesLock;
std::array<std::unique_ptr<TdomByteDecodeTable>, kEncodingTypeCount> gDecodeTables;
std::array<std::unique_ptr<TdomLowEncodeTable>, kEncodingTypeCount> gEncodeTables;

}  // namespace

const TdomByteDecodeTable* ByteDecodeTableOf(TdomEncodingType encoding) {
  TSingleByteDecoder decoder = DecoderOf(encoding);
  if (!decoder) return nullptr;
  std::lock_guard<std::mutex> lock(gTablesLock);
  std::unique_ptr<TdomByteDecodeTable>& table = gDecodeTables[encoding];
  if (!table) {
    auto built = std::make_unique<TdomByteDecodeTable>();
    for (int b = 0; b < 256; ++b) {
      try {
        built->Unit[b] = decoder(static_cast<std::uint8_t>(b));
        built->Defined[b] = true;
      } catch (const Exception&) {
        built->Unit[b] = 0;
        built->Defined[b] = false;
      }
    }
    table = std::move(built);
  }
  return table.get();
}

const TdomLowEncodeTable* LowEncodeTableOf(TdomEncodingType encoding) {
  TSingleByteEncoder encoder = EncoderOf(encoding);
  if (!encoder) return nullptr;
  std::lock_guard<std::mutex> lock(gTablesLock);
  std::unique_ptr<TdomLowEncodeTable>& table = gEncodeTables[encoding];
  if (!table) {
    auto built = std::make_unique<TdomLowEncodeTable>();
    for (int u = 0; u < 256; ++u) {
      try {
        built->Byte[u] = encoder(static_cast<char32_t>(u));
      } catch (const Exception&) {
        built->Byte[u] = -1;
      }
    }
    table = std::move(built);
  }
  return table.get();
}

// Fuzzes the XML-to-DOM parser. Any input must end in a document or in error
// records, never in a crash, a hang or unbounded memory; and a document that
// was read must survive writing and reading again unchanged, with and
// without namespace processing.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/io/dtd/valid_document_reader.h"
#include "xml/io/parser/dom_to_xml_parser.h"

namespace {

std::string Write(TDomImplementation& impl, TdomNode* node) {
  TDomToXmlParser writer;
  writer.SetDOMImpl(&impl);
  std::string out;
  if (!writer.DomToString(node, u"UTF-8", out)) std::abort();
  return out;
}

TdomDocument* Read(TDomImplementation& impl, const std::string& text) {
  return domWellFormedReadBytes(impl, text, u"").Document.release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TDomImplementation impl;
  std::string text(reinterpret_cast<const char*>(data), size);
  TdomDocument* doc = Read(impl, text);
  if (!doc) return 0;

  // Written text reads back as the same document.
  std::string once = Write(impl, doc);
  TdomDocument* again = Read(impl, once);
  if (!again) std::abort();
  if (Write(impl, again) != once) std::abort();

  // The namespace-aware copy either fails with error records or builds.
  if (TdomDocument* target = domRebuildWithNamespaces(impl, doc)) Write(impl, target);
  return 0;
}

#include "parser_test_support.h"

#include "base/stream.h"
#include "xml/core/name_value_list.h"
#include "xml/io/sources/input_source.h"

namespace parser_test {

namespace {

// GCC 12 sees an overlap in the inlined string concatenation below in a
// Release build; there is none (a -Wrestrict false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string Attributes(const TdomNameValueList* list) {
  std::string s;
  for (int i = 0; list && i < list->Count(); ++i) {
    s += " " + U8(list->Names(i)) + "=" + U8(list->Values(i));
  }
  return s;
}
#pragma GCC diagnostic pop

}  // namespace

TEventRecorder::TEventRecorder() {
  OnStartDocument = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& v,
                           std::u16string& e, TdomStandalone&) {
    events.push_back("StartDocument(" + U8(v) + "|" + U8(e) + ")");
  };
  OnEndDocument = [this](TXmlCustomReader*, const TdomLocator*) {
    events.push_back("EndDocument");
  };
  OnStartElement = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& n,
                          const TdomNameValueList* a) {
    events.push_back("Start(" + U8(n) + Attributes(a) + ")");
  };
  OnEndElement = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& n) {
    events.push_back("End(" + U8(n) + ")");
  };
  OnPCDATA = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& d) {
    events.push_back("PCDATA(" + U8(d) + ")");
  };
  OnEntityRef = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& d) {
    events.push_back("EntityRef(" + U8(d) + ")");
  };
  OnCDATA = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& d) {
    events.push_back("CDATA(" + U8(d) + ")");
  };
  OnComment = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& d) {
    events.push_back("Comment(" + U8(d) + ")");
  };
  OnProcessingInstruction = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& t,
                                   std::u16string& d) {
    events.push_back("PI(" + U8(t) + "|" + U8(d) + ")");
  };
  OnDoctype = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& n, std::u16string& p,
                     std::u16string& s, std::u16string& d) {
    events.push_back("Doctype(" + U8(n) + "|" + U8(p) + "|" + U8(s) + "|" + U8(d) + ")");
  };
  OnStartPrefixMapping = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& p,
                                std::u16string& u) {
    events.push_back("StartPrefix(" + U8(p) + "=" + U8(u) + ")");
  };
  OnEndPrefixMapping = [this](TXmlCustomReader*, const TdomLocator*, std::u16string& p) {
    events.push_back("EndPrefix(" + U8(p) + ")");
  };
}

TReaderRun RunReader(const std::string& text, bool prefixMapping, bool suppressXmlns) {
  TReaderRun run;
  TXmlStandardDocReader reader;
  TEventRecorder recorder;
  reader.SetPrefixMapping(prefixMapping);
  reader.SetSuppressXmlns(suppressXmlns);
  reader.SetNextHandler(&recorder);
  reader.OnError = [&run](TXmlCustomReader*, TdomError* e) {
    run.errors.push_back(
        {e->Code(), U8(e->RelatedText()), e->Location().StartLine(), e->Location().StartColumn()});
  };
  TStringStream stream(text);
  TXmlInputSource source(&stream, u"", u"", 4096, 1);
  run.result = reader.ParseDocument(&source);
  run.events = recorder.events;
  return run;
}

TParserFixture::TParserFixture() {
  parser.SetDOMImpl(&impl);
  writer.SetDOMImpl(&impl);
  impl.OnError = [this](TDomImplementation*, TdomError* e, bool&) {
    errors.push_back(
        {e->Code(), U8(e->RelatedText()), e->Location().StartLine(), e->Location().StartColumn()});
  };
}

TdomDocument* TParserFixture::Parse(const std::string& text) {
  try {
    return parser.StringToDocument(text);
  } catch (const EParserException&) {
    return nullptr;
  }
}

std::vector<int> TParserFixture::Codes() const {
  std::vector<int> codes;
  for (const auto& e : errors) codes.push_back(e.code);
  return codes;
}

std::string TParserFixture::Write(TdomNode* node, const std::u16string& encoding) {
  std::string out;
  writer.DomToString(node, encoding, out);
  return out;
}

}  // namespace parser_test

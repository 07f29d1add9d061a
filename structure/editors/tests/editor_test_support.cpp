#include "structure/editors/tests/editor_test_support.h"

#include <QString>
#include <stdexcept>

namespace editor_test {

TDomFixture::TDomFixture() {
  FParser.SetDOMImpl(&impl);
  FWriter.SetDOMImpl(&impl);
  FReader.SetDOMImpl(&impl);
  FReader.SetPrefixMapping(true);
  FReader.SetNextHandler(&FBuilder);
  FBuilder.SetBuildNamespaceTree(true);
}

TdomElement* TDomFixture::Parse(const std::string& rootName, const std::string& content) {
  const std::string text = "<" + rootName + kDecls + ">" + content + "</" + rootName + ">";
  TdomDocument* plain = FParser.StringToDocument(text);
  TdomDocument* target = impl.createEmptyDocument(u"");
  FBuilder.SetReferenceNode(target);
  const bool ok = FReader.Parse(plain);
  FBuilder.SetReferenceNode(nullptr);
  impl.freeDocument(plain);
  if (!ok) throw std::runtime_error("fixture does not convert: " + text);
  return target->documentElement();
}

std::string TDomFixture::Xml(TdomNode* node) {
  std::string out;
  FWriter.DomToString(node, u"UTF-8", out);
  return out;
}

std::string U8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }
std::u16string U16(const std::string& text) {
  return QString::fromStdString(text).toStdU16String();
}

}  // namespace editor_test

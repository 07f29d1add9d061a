// The stream builder: XML text for every event, written through the output
// source. No indentation is added; every element gets a start and an end tag.

#include "xml/io/parser/stream_builder.h"

#include <cstdio>

#include "unicode/codecs.h"
#include "unicode/encoding_registry.h"
#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/locator.h"
#include "xml/core/name_value_list.h"
#include "xml/dom/node.h"
#include "xml/io/sources/output_source.h"

namespace {

const char* const kEncodingNotSupported = "Encoding not supported error.";

// Encoding names are ASCII; anything else resolves to nothing.
TdomEncodingType ResolveEncoding(const std::u16string& name) {
  std::string ascii;
  ascii.reserve(name.size());
  for (char16_t c : name) {
    if (c > 0x7F) return etUnknown;
    ascii.push_back(static_cast<char>(c));
  }
  return EncodingTypeOfName(ascii);
}

bool IsUnicodeForm(TdomEncodingType e) {
  return e == etUTF_8 || e == etUTF_16BE || e == etUTF_16LE || e == etISO_10646_UCS_2;
}

// The apostrophe when the text holds a quotation mark, else the quotation mark.
char16_t QuoteFor(const std::u16string& text) {
  return text.find(u'"') != std::u16string::npos ? u'\'' : u'"';
}

std::u16string Quoted(const std::u16string& text) {
  char16_t q = QuoteFor(text);
  std::u16string s(1, q);
  s += text;
  s.push_back(q);
  return s;
}

std::u16string DoubleQuoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// The external identifier of an entity or notation declaration.
std::u16string ExternalId(const std::u16string& pubId, const std::u16string& sysId) {
  if (pubId.empty()) return u"SYSTEM " + Quoted(sysId);
  if (sysId.empty()) return u" PUBLIC " + DoubleQuoted(pubId);
  return u"PUBLIC " + DoubleQuoted(pubId) + u" " + Quoted(sysId);
}

}  // namespace

void TXmlStreamBuilder::SetEncoding(const std::u16string& name) {
  if (name.empty()) {
    FEncodingName.clear();
    FEncoding = etUnknown;
  } else {
    TdomEncodingType e = ResolveEncoding(name);
    if (!IsUnicodeForm(e) && !(IsSingleByteEncoding(e) && EncoderOf(e))) {
      throw ENot_Supported_Err(kEncodingNotSupported);
    }
    FEncodingName = name;
    FEncoding = e;
  }
  ApplyEncoding();
}

void TXmlStreamBuilder::SetOutputSource(TXmlOutputSource* source) {
  FOutputSource = source;
  ApplyEncoding();
}

void TXmlStreamBuilder::ApplyEncoding() {
  if (FOutputSource) FOutputSource->SetEncoding(FEncoding != etUnknown ? FEncoding : etUTF_8);
}

std::u16string TXmlStreamBuilder::UnwritableText(const EUnwritableCharacter& e,
                                                 const TdomLocator* locator) const {
  const char* where = "in markup";
  if (const TdomNode* node = locator ? locator->RelatedNode() : nullptr) {
    switch (node->nodeType()) {
      case ELEMENT_NODE:
        where = "in an element or attribute name";
        break;
      case COMMENT_NODE:
        where = "in a comment";
        break;
      case PROCESSING_INSTRUCTION_NODE:
        where = "in a processing instruction";
        break;
      case DOCTYPE_DECLARATION_NODE:
        where = "in the document type declaration";
        break;
      case CDATA_SECTION_NODE:
        where = "in a CDATA section";
        break;
      case ENTITY_REFERENCE_NODE:
        where = "in an entity name";
        break;
      default:
        break;
    }
  }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(e.Code()));
  const std::string ascii = std::string(code) + " cannot be written " + where + " in ";
  std::u16string text(ascii.begin(), ascii.end());
  return text + (FEncodingName.empty() ? u"this encoding" : FEncodingName);
}

bool TXmlStreamBuilder::WriteRaw(TXmlCustomReader* sender, const TdomLocator* locator,
                                 const std::u16string& text) {
  if (!FOutputSource) return true;
  try {
    FOutputSource->WriteRaw(text);
    return true;
  } catch (const EUnwritableCharacter& e) {
    // Not broken input but an encoding too small for it: say which
    // character, where, and in what.
    ReportError(sender, ecInvalidCharacter, locator, UnwritableText(e, locator));
    return false;
  } catch (const Exception&) {
    ReportError(sender, ecInvalidCharacter, locator, text);
    return false;
  }
}

bool TXmlStreamBuilder::WriteText(TXmlCustomReader* sender, const TdomLocator* locator,
                                  const std::u16string& text) {
  if (!FOutputSource) return true;
  try {
    FOutputSource->WriteText(text);
    return true;
  } catch (const Exception&) {
    ReportError(sender, ecInvalidCharacter, locator, text);
    return false;
  }
}

bool TXmlStreamBuilder::WriteRawList(TXmlCustomReader* sender, const TdomLocator* locator,
                                     const std::vector<std::u16string>& strings) {
  bool ok = true;
  for (const auto& s : strings) ok = WriteRaw(sender, locator, s) && ok;
  return ok;
}

bool TXmlStreamBuilder::WriteTextList(TXmlCustomReader* sender, const TdomLocator* locator,
                                      const std::vector<std::u16string>& strings) {
  bool ok = true;
  for (const auto& s : strings) ok = WriteText(sender, locator, s) && ok;
  return ok;
}

bool TXmlStreamBuilder::SelectEncoding(TXmlCustomReader* sender, const TdomLocator* locator,
                                       std::u16string& name) {
  TdomEncodingType encoding;
  if (!FEncodingName.empty()) {
    name = FEncodingName;
    encoding = FEncoding;
  } else if (name.empty()) {
    encoding = etUTF_8;
  } else {
    encoding = ResolveEncoding(name);
    if (!IsUnicodeForm(encoding) && !(IsSingleByteEncoding(encoding) && EncoderOf(encoding))) {
      ReportError(sender, ecEncodingNotSupported, locator, name);
      return false;
    }
  }
  if (!FOutputSource) return true;
  try {
    FOutputSource->SetEncoding(encoding);
    bool mark = encoding == etUTF_8 ? FUseByteOrderMark : !IsSingleByteEncoding(encoding);
    if (mark) FOutputSource->WriteByteOrderMark();
  } catch (const Exception&) {
    ReportError(sender, ecEncodingNotSupported, locator, name);
    return false;
  }
  return true;
}

bool TXmlStreamBuilder::StartDocument(TXmlCustomReader* sender, const TdomLocator* locator,
                                      std::u16string& version, std::u16string& encDl,
                                      TdomStandalone& sdDl) {
  if (OnStartDocument) OnStartDocument(sender, locator, version, encDl, sdDl);
  if (!SelectEncoding(sender, locator, encDl)) return false;
  FScratch = u"<?xml version=\"";
  FScratch += version.empty() ? u"1.0" : version;
  FScratch += u"\"";
  if (!encDl.empty()) FScratch += u" encoding=\"" + encDl + u"\"";
  if (sdDl == STANDALONE_YES) FScratch += u" standalone=\"yes\"";
  if (sdDl == STANDALONE_NO) FScratch += u" standalone=\"no\"";
  FScratch += u"?>\n";
  if (!WriteRaw(sender, locator, FScratch)) return false;
  return NextHandler() ? NextHandler()->StartDocument(sender, locator, version, encDl, sdDl) : true;
}

bool TXmlStreamBuilder::StartDocumentFragment(TXmlCustomReader* sender, const TdomLocator* locator,
                                              std::u16string& version, std::u16string& encDl,
                                              TdomStandalone& sdDl) {
  if (OnStartDocumentFragment) OnStartDocumentFragment(sender, locator, version, encDl, sdDl);
  if (!SelectEncoding(sender, locator, encDl)) return false;
  return NextHandler() ? NextHandler()->StartDocumentFragment(sender, locator, version, encDl, sdDl)
                       : true;
}

bool TXmlStreamBuilder::EndDocument(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndDocument) OnEndDocument(sender, locator);
  ApplyEncoding();
  return NextHandler() ? NextHandler()->EndDocument(sender, locator) : true;
}

bool TXmlStreamBuilder::EndDocumentFragment(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndDocumentFragment) OnEndDocumentFragment(sender, locator);
  ApplyEncoding();
  return NextHandler() ? NextHandler()->EndDocumentFragment(sender, locator) : true;
}

bool TXmlStreamBuilder::StartElement(TXmlCustomReader* sender, const TdomLocator* locator,
                                     std::u16string& tagName, const TdomNameValueList* attributes) {
  if (OnStartElement) OnStartElement(sender, locator, tagName, attributes);
  FScratch.assign(1, u'<');
  FScratch += tagName;
  bool ok = true;
  const int count = attributes ? attributes->Count() : 0;
  for (int i = 0; ok && i < count; ++i) {
    const std::u16string& value = attributes->Values(i);
    // A literal read between apostrophes may hold quotation marks: keep the
    // apostrophes then, so the written text reads back as the same value.
    bool hasQuot = value.find(u'"') != std::u16string::npos;
    bool hasApos = value.find(u'\'') != std::u16string::npos;
    char16_t q = hasQuot && !hasApos ? u'\'' : u'"';
    FScratch.push_back(u' ');
    FScratch += attributes->Names(i);
    FScratch.push_back(u'=');
    FScratch.push_back(q);
    ok = WriteRaw(sender, locator, FScratch);
    if (ok) {
      if (hasQuot && hasApos) {
        std::u16string escaped;
        for (char16_t c : value) {
          if (c == u'"') {
            escaped += u"&quot;";
          } else {
            escaped.push_back(c);
          }
        }
        ok = WriteText(sender, locator, escaped);
      } else {
        ok = WriteText(sender, locator, value);
      }
    }
    FScratch.assign(1, q);
  }
  if (!ok) return false;
  FScratch.push_back(u'>');
  if (!WriteRaw(sender, locator, FScratch)) return false;
  return NextHandler() ? NextHandler()->StartElement(sender, locator, tagName, attributes) : true;
}

bool TXmlStreamBuilder::EndElement(TXmlCustomReader* sender, const TdomLocator* locator,
                                   std::u16string& tagName) {
  if (OnEndElement) OnEndElement(sender, locator, tagName);
  FScratch = u"</";
  FScratch += tagName;
  FScratch.push_back(u'>');
  if (!WriteRaw(sender, locator, FScratch)) return false;
  return NextHandler() ? NextHandler()->EndElement(sender, locator, tagName) : true;
}

bool TXmlStreamBuilder::PCDATA(TXmlCustomReader* sender, const TdomLocator* locator,
                               std::u16string& data) {
  if (OnPCDATA) OnPCDATA(sender, locator, data);
  FScratch.clear();
  FScratch.reserve(data.size());
  for (char16_t c : data) {
    switch (c) {
      case u'\r':
        FScratch += u"&#xD;";
        break;
      case u'&':
        FScratch += u"&amp;";
        break;
      case u'<':
        FScratch += u"&lt;";
        break;
      case u'>':
        FScratch += u"&gt;";
        break;
      default:
        FScratch.push_back(c);
    }
  }
  if (!WriteText(sender, locator, FScratch)) return false;
  return NextHandler() ? NextHandler()->PCDATA(sender, locator, data) : true;
}

bool TXmlStreamBuilder::CDATA(TXmlCustomReader* sender, const TdomLocator* locator,
                              std::u16string& data) {
  if (OnCDATA) OnCDATA(sender, locator, data);
  if (!WriteRaw(sender, locator, u"<![CDATA[" + data + u"]]>")) return false;
  return NextHandler() ? NextHandler()->CDATA(sender, locator, data) : true;
}

bool TXmlStreamBuilder::Comment(TXmlCustomReader* sender, const TdomLocator* locator,
                                std::u16string& data) {
  if (OnComment) OnComment(sender, locator, data);
  if (!WriteRaw(sender, locator, u"<!--" + data + u"-->")) return false;
  return NextHandler() ? NextHandler()->Comment(sender, locator, data) : true;
}

bool TXmlStreamBuilder::ProcessingInstruction(TXmlCustomReader* sender, const TdomLocator* locator,
                                              std::u16string& targ, std::u16string& data) {
  if (OnProcessingInstruction) OnProcessingInstruction(sender, locator, targ, data);
  std::u16string text = u"<?" + targ;
  if (!data.empty()) text += u" " + data;
  text += u"?>";
  if (!WriteRaw(sender, locator, text)) return false;
  return NextHandler() ? NextHandler()->ProcessingInstruction(sender, locator, targ, data) : true;
}

bool TXmlStreamBuilder::EntityRef(TXmlCustomReader* sender, const TdomLocator* locator,
                                  std::u16string& name) {
  if (OnEntityRef) OnEntityRef(sender, locator, name);
  if (!WriteRaw(sender, locator, u"&" + name + u";")) return false;
  return NextHandler() ? NextHandler()->EntityRef(sender, locator, name) : true;
}

bool TXmlStreamBuilder::Doctype(TXmlCustomReader* sender, const TdomLocator* locator,
                                std::u16string& name, std::u16string& pubId, std::u16string& sysId,
                                std::u16string& data) {
  if (OnDoctype) OnDoctype(sender, locator, name, pubId, sysId, data);
  std::u16string text = u"<!DOCTYPE " + name + u" ";
  if (!sysId.empty()) {
    if (!pubId.empty()) {
      text += u" PUBLIC " + DoubleQuoted(pubId) + u" " + Quoted(sysId) + u" ";
    } else {
      text += u" SYSTEM " + Quoted(sysId) + u" ";
    }
  } else if (!pubId.empty()) {
    text += u" PUBLIC " + DoubleQuoted(pubId) + u" ";
  }
  text += data.empty() ? u">" : u"[" + data + u"]>";
  if (!WriteRaw(sender, locator, text)) return false;
  return NextHandler() ? NextHandler()->Doctype(sender, locator, name, pubId, sysId, data) : true;
}

bool TXmlStreamBuilder::SkippedEntity(TXmlCustomReader* sender, const TdomLocator* locator,
                                      std::u16string& name) {
  return TXmlStandardHandler::SkippedEntity(sender, locator, name);
}

bool TXmlStreamBuilder::StartPrefixMapping(TXmlCustomReader* sender, const TdomLocator* locator,
                                           std::u16string& prefix, std::u16string& uri) {
  return TXmlStandardHandler::StartPrefixMapping(sender, locator, prefix, uri);
}

bool TXmlStreamBuilder::EndPrefixMapping(TXmlCustomReader* sender, const TdomLocator* locator,
                                         std::u16string& prefix) {
  return TXmlStandardHandler::EndPrefixMapping(sender, locator, prefix);
}

bool TXmlStreamBuilder::StartExtDtd(TXmlCustomReader* sender, const TdomLocator* locator,
                                    std::u16string& pubId, std::u16string& version,
                                    std::u16string& encDl) {
  if (OnStartExtDtd) OnStartExtDtd(sender, locator, pubId, version, encDl);
  if (!SelectEncoding(sender, locator, encDl)) return false;
  std::u16string text = u"<?xml version=\"" + (version.empty() ? u"1.0" : version) + u"\"";
  if (!encDl.empty()) text += u" encoding=\"" + encDl + u"\"";
  text += u"?>\n";
  if (!WriteRaw(sender, locator, text)) return false;
  return NextHandler() ? NextHandler()->StartExtDtd(sender, locator, pubId, version, encDl) : true;
}

bool TXmlStreamBuilder::StartIntDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnStartIntDtd) OnStartIntDtd(sender, locator);
  ApplyEncoding();
  return NextHandler() ? NextHandler()->StartIntDtd(sender, locator) : true;
}

bool TXmlStreamBuilder::EndIntDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndIntDtd) OnEndIntDtd(sender, locator);
  ApplyEncoding();
  return NextHandler() ? NextHandler()->EndIntDtd(sender, locator) : true;
}

bool TXmlStreamBuilder::EndExtDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndExtDtd) OnEndExtDtd(sender, locator);
  ApplyEncoding();
  return NextHandler() ? NextHandler()->EndExtDtd(sender, locator) : true;
}

bool TXmlStreamBuilder::ElementTypeDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                               std::u16string& name, std::u16string& data) {
  if (OnElementTypeDeclaration) OnElementTypeDeclaration(sender, locator, name, data);
  if (!WriteRaw(sender, locator, u"\n<!ELEMENT " + name + u"\t" + data + u">")) return false;
  return NextHandler() ? NextHandler()->ElementTypeDeclaration(sender, locator, name, data) : true;
}

bool TXmlStreamBuilder::StartAttListDeclaration(TXmlCustomReader* sender,
                                                const TdomLocator* locator, std::u16string& name) {
  if (OnStartAttListDeclaration) OnStartAttListDeclaration(sender, locator, name);
  if (!WriteRaw(sender, locator, u"\n<!ATTLIST " + name + u"\n")) return false;
  return NextHandler() ? NextHandler()->StartAttListDeclaration(sender, locator, name) : true;
}

bool TXmlStreamBuilder::AttributeDefinition(TXmlCustomReader* sender, const TdomLocator* locator,
                                            std::u16string& name, std::u16string& attType,
                                            std::u16string& bracket, std::u16string& defaultDecl,
                                            std::u16string& attValue) {
  if (OnAttributeDefinition) {
    OnAttributeDefinition(sender, locator, name, attType, bracket, defaultDecl, attValue);
  }
  std::u16string text(10, u' ');
  text += name + u"\t";
  if (!attType.empty()) text += attType + u"\t";
  if (!bracket.empty()) text += bracket;
  if (!defaultDecl.empty()) text += u"\t" + defaultDecl;
  if (defaultDecl.empty() || defaultDecl == u"#FIXED") text += u"\t" + Quoted(attValue) + u"\n";
  if (!WriteRaw(sender, locator, text)) return false;
  return NextHandler() ? NextHandler()->AttributeDefinition(sender, locator, name, attType, bracket,
                                                            defaultDecl, attValue)
                       : true;
}

bool TXmlStreamBuilder::EndAttListDeclaration(TXmlCustomReader* sender,
                                              const TdomLocator* locator) {
  if (OnEndAttListDeclaration) OnEndAttListDeclaration(sender, locator);
  if (!WriteRaw(sender, locator, u">")) return false;
  return NextHandler() ? NextHandler()->EndAttListDeclaration(sender, locator) : true;
}

bool TXmlStreamBuilder::EntityDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                          std::u16string& name, std::u16string& entityValue,
                                          std::u16string& pubId, std::u16string& sysId,
                                          std::u16string& notaName) {
  if (OnEntityDeclaration) {
    OnEntityDeclaration(sender, locator, name, entityValue, pubId, sysId, notaName);
  }
  std::u16string text = u"\n<!ENTITY " + name + u"\t";
  if (!pubId.empty() || !sysId.empty()) {
    text += ExternalId(pubId, sysId);
    if (!notaName.empty()) text += u" NDATA " + notaName;
  } else {
    text += Quoted(entityValue);
  }
  text += u">";
  if (!WriteRaw(sender, locator, text)) return false;
  return NextHandler() ? NextHandler()->EntityDeclaration(sender, locator, name, entityValue, pubId,
                                                          sysId, notaName)
                       : true;
}

bool TXmlStreamBuilder::ParameterEntityDeclaration(TXmlCustomReader* sender,
                                                   const TdomLocator* locator, std::u16string& name,
                                                   std::u16string& entityValue,
                                                   std::u16string& pubId, std::u16string& sysId) {
  if (OnParameterEntityDeclaration) {
    OnParameterEntityDeclaration(sender, locator, name, entityValue, pubId, sysId);
  }
  std::u16string text = u"\n<!ENTITY % " + name + u"\t";
  text += (!pubId.empty() || !sysId.empty()) ? ExternalId(pubId, sysId) : Quoted(entityValue);
  text += u">";
  if (!WriteRaw(sender, locator, text)) return false;
  return NextHandler() ? NextHandler()->ParameterEntityDeclaration(sender, locator, name,
                                                                   entityValue, pubId, sysId)
                       : true;
}

bool TXmlStreamBuilder::NotationDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                            std::u16string& name, std::u16string& pubId,
                                            std::u16string& sysId) {
  if (OnNotationDeclaration) OnNotationDeclaration(sender, locator, name, pubId, sysId);
  std::u16string text = u"\n<!NOTATION " + name + u"\t" + ExternalId(pubId, sysId) + u">";
  if (!WriteRaw(sender, locator, text)) return false;
  return NextHandler() ? NextHandler()->NotationDeclaration(sender, locator, name, pubId, sysId)
                       : true;
}

bool TXmlStreamBuilder::ParameterEntityRef(TXmlCustomReader* sender, const TdomLocator* locator,
                                           std::u16string& name) {
  if (OnParameterEntityRef) OnParameterEntityRef(sender, locator, name);
  if (!WriteRaw(sender, locator, u"\n%" + name + u";")) return false;
  return NextHandler() ? NextHandler()->ParameterEntityRef(sender, locator, name) : true;
}

bool TXmlStreamBuilder::DtdComment(TXmlCustomReader* sender, const TdomLocator* locator,
                                   std::u16string& data) {
  if (OnDtdComment) OnDtdComment(sender, locator, data);
  if (!WriteRaw(sender, locator, u"\n<!--" + data + u"-->")) return false;
  return NextHandler() ? NextHandler()->DtdComment(sender, locator, data) : true;
}

bool TXmlStreamBuilder::DtdProcessingInstruction(TXmlCustomReader* sender,
                                                 const TdomLocator* locator, std::u16string& targ,
                                                 std::u16string& data) {
  if (OnDtdProcessingInstruction) OnDtdProcessingInstruction(sender, locator, targ, data);
  std::u16string text = u"\n<?" + targ;
  if (!data.empty()) text += u" " + data;
  text += u"?>";
  if (!WriteRaw(sender, locator, text)) return false;
  return NextHandler() ? NextHandler()->DtdProcessingInstruction(sender, locator, targ, data)
                       : true;
}

void TXmlStreamBuilder::Reset() {
  ApplyEncoding();
  TXmlStandardHandler::Reset();
}

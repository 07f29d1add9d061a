#include "xml/io/dtd/internal/dtd_wf_handler.h"

#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/internal/xml_chars.h"
#include "xml/core/xml_names.h"
#include "xml/io/parser/wellformedness_handler.h"

namespace {

constexpr const char* kInternalParserException = "Internal Parser Exception";

// The checks an entity or parameter-entity declaration shares.
bool entityDeclarationWellFormed(const std::u16string& name, const std::u16string& value,
                                 const std::u16string& pubId, const std::u16string& sysId,
                                 const std::u16string& notaName) {
  if (!MatchesName(name)) return false;
  if (!value.empty() && (!pubId.empty() || !sysId.empty() || !notaName.empty())) return false;
  if (!MatchesEntityValueBody(value) && !value.empty()) return false;
  if (!MatchesSystemLiteralBody(sysId) || !MatchesPubidChars(pubId)) return false;
  if (!notaName.empty() && !MatchesName(notaName)) return false;
  return true;
}

// A declared attribute type: one of the keywords, or an enumeration in
// parentheses (after NOTATION, of names; otherwise of name tokens) whose
// tokens are apart by "|" with optional blanks.
bool IsAttributeTypeDefinition(const std::u16string& attType, const std::u16string& bracket) {
  static const std::u16string_view kTypes[] = {u"CDATA",  u"ID",       u"IDREF",   u"IDREFS",
                                               u"ENTITY", u"ENTITIES", u"NMTOKEN", u"NMTOKENS"};
  if (attType != u"NOTATION" && !attType.empty()) {
    for (std::u16string_view t : kTypes)
      if (attType == t) return bracket.empty();
    return false;
  }
  if (bracket.size() < 3 || bracket.front() != u'(' || bracket.back() != u')') return false;
  const bool names = attType == u"NOTATION";
  std::u16string_view inside(bracket.data() + 1, bracket.size() - 2);
  std::size_t start = 0;
  while (true) {
    std::size_t bar = inside.find(u'|', start);
    std::u16string token =
        TrimWhiteSpace(inside.substr(start, bar == std::u16string_view::npos ? bar : bar - start));
    if (!(names ? MatchesName(token) : MatchesNmtoken(token))) return false;
    if (bar == std::u16string_view::npos) return true;
    start = bar + 1;
  }
}

}  // namespace

void TXmlWFTestDTDHandler::RequireOpenSubset() const {
  if (!FInIntDtd && !FInExtDtd) throw EParserException(kInternalParserException);
}

bool TXmlWFTestDTDHandler::NotInAttList(TXmlCustomReader* sender, const TdomLocator* locator,
                                        const std::u16string& text) {
  if (!FInAttList) return true;
  return ReportError(sender, ecInvalidAttributeDeclaration, locator, text);
}

bool TXmlWFTestDTDHandler::StartIntDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnStartIntDtd) OnStartIntDtd(sender, locator);
  if (FInIntDtd || FInExtDtd) throw EParserException(kInternalParserException);
  FInIntDtd = true;
  return !NextHandler() || NextHandler()->StartIntDtd(sender, locator);
}

bool TXmlWFTestDTDHandler::StartExtDtd(TXmlCustomReader* sender, const TdomLocator* locator,
                                       std::u16string& pubId, std::u16string& version,
                                       std::u16string& encDl) {
  if (OnStartExtDtd) OnStartExtDtd(sender, locator, pubId, version, encDl);
  if (FInIntDtd || FInExtDtd) throw EParserException(kInternalParserException);
  FInExtDtd = true;
  bool go = true;
  if ((!encDl.empty() && !MatchesEncName(encDl)) ||
      (!version.empty() && !MatchesVersionNum(version)))
    go = ReportError(sender, ecInvalidTextDeclaration, locator, u"");
  return go &&
         (!NextHandler() || NextHandler()->StartExtDtd(sender, locator, pubId, version, encDl));
}

bool TXmlWFTestDTDHandler::EndIntDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndIntDtd) OnEndIntDtd(sender, locator);
  if (!FInIntDtd) throw EParserException(kInternalParserException);
  bool go = NotInAttList(sender, locator, u"");
  FInIntDtd = false;
  return go && (!NextHandler() || NextHandler()->EndIntDtd(sender, locator));
}

bool TXmlWFTestDTDHandler::EndExtDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndExtDtd) OnEndExtDtd(sender, locator);
  if (!FInExtDtd) throw EParserException(kInternalParserException);
  bool go = NotInAttList(sender, locator, u"");
  FInExtDtd = false;
  return go && (!NextHandler() || NextHandler()->EndExtDtd(sender, locator));
}

bool TXmlWFTestDTDHandler::StartAttListDeclaration(TXmlCustomReader* sender,
                                                   const TdomLocator* locator,
                                                   std::u16string& name) {
  if (OnStartAttListDeclaration) OnStartAttListDeclaration(sender, locator, name);
  RequireOpenSubset();
  bool go = true;
  if (FInAttList || !MatchesName(name))
    go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
  FInAttList = true;
  return go && (!NextHandler() || NextHandler()->StartAttListDeclaration(sender, locator, name));
}

bool TXmlWFTestDTDHandler::AttributeDefinition(TXmlCustomReader* sender, const TdomLocator* locator,
                                               std::u16string& name, std::u16string& attType,
                                               std::u16string& bracket, std::u16string& defaultDecl,
                                               std::u16string& attValue) {
  if (OnAttributeDefinition)
    OnAttributeDefinition(sender, locator, name, attType, bracket, defaultDecl, attValue);
  RequireOpenSubset();
  bool go = true;
  if (!FInAttList || !MatchesName(name))
    go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
  if (go && !IsAttributeTypeDefinition(attType, bracket))
    go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
  if (go && defaultDecl != u"" && defaultDecl != u"#REQUIRED" && defaultDecl != u"#IMPLIED" &&
      defaultDecl != u"#FIXED") {
    go = ReportError(sender, ecInvalidAttributeDeclaration, locator, defaultDecl);
  }
  // A "<" is the schema builder's finding (53).
  if (go && (defaultDecl.empty() || defaultDecl == u"#FIXED") &&
      attValue.find(u'<') == std::u16string::npos) {
    if (int code = TXmlWFTestContentHandler::CheckAttributeValue(attValue))
      go = ReportError(sender, code, locator, attValue);
  }
  return go &&
         (!NextHandler() || NextHandler()->AttributeDefinition(sender, locator, name, attType,
                                                               bracket, defaultDecl, attValue));
}

bool TXmlWFTestDTDHandler::EndAttListDeclaration(TXmlCustomReader* sender,
                                                 const TdomLocator* locator) {
  if (OnEndAttListDeclaration) OnEndAttListDeclaration(sender, locator);
  RequireOpenSubset();
  bool go = true;
  if (!FInAttList) go = ReportError(sender, ecInvalidAttributeDeclaration, locator, u"");
  FInAttList = false;
  return go && (!NextHandler() || NextHandler()->EndAttListDeclaration(sender, locator));
}

bool TXmlWFTestDTDHandler::DtdComment(TXmlCustomReader* sender, const TdomLocator* locator,
                                      std::u16string& data) {
  if (OnDtdComment) OnDtdComment(sender, locator, data);
  RequireOpenSubset();
  bool go = NotInAttList(sender, locator, data);
  if (go && data.find(u"--") != std::u16string::npos)
    go = ReportError(sender, ecInvalidComment, locator, u"--");
  else if (go && !data.empty() && data.back() == u'-')
    go = ReportError(sender, ecInvalidComment, locator, u"-");
  if (go && !MatchesChars(data)) go = ReportError(sender, ecInvalidCharacter, locator, data);
  return go && (!NextHandler() || NextHandler()->DtdComment(sender, locator, data));
}

bool TXmlWFTestDTDHandler::DtdProcessingInstruction(TXmlCustomReader* sender,
                                                    const TdomLocator* locator,
                                                    std::u16string& targ, std::u16string& data) {
  if (OnDtdProcessingInstruction) OnDtdProcessingInstruction(sender, locator, targ, data);
  RequireOpenSubset();
  bool go = NotInAttList(sender, locator, targ);
  if (go && !MatchesPITarget(targ))
    go = ReportError(sender, ecInvalidProcessingInstruction, locator, targ);
  else if (go && data.find(u"?>") != std::u16string::npos)
    go = ReportError(sender, ecInvalidProcessingInstruction, locator, u"?>");
  if (go && !MatchesChars(data)) go = ReportError(sender, ecInvalidCharacter, locator, data);
  return go &&
         (!NextHandler() || NextHandler()->DtdProcessingInstruction(sender, locator, targ, data));
}

bool TXmlWFTestDTDHandler::ElementTypeDeclaration(TXmlCustomReader* sender,
                                                  const TdomLocator* locator, std::u16string& name,
                                                  std::u16string& data) {
  if (OnElementTypeDeclaration) OnElementTypeDeclaration(sender, locator, name, data);
  RequireOpenSubset();
  bool go = NotInAttList(sender, locator, name);
  if (go && !MatchesName(name))
    go = ReportError(sender, ecInvalidElementDeclaration, locator, name);
  // The internal subset allows parameter-entity references only between
  // declarations.
  if (go && FInIntDtd && data.find(u'%') != std::u16string::npos)
    go = ReportError(sender, ecInvalidElementDeclaration, locator, name);
  return go &&
         (!NextHandler() || NextHandler()->ElementTypeDeclaration(sender, locator, name, data));
}

bool TXmlWFTestDTDHandler::EntityDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                             std::u16string& name, std::u16string& entityValue,
                                             std::u16string& pubId, std::u16string& sysId,
                                             std::u16string& notaName) {
  if (OnEntityDeclaration)
    OnEntityDeclaration(sender, locator, name, entityValue, pubId, sysId, notaName);
  RequireOpenSubset();
  bool go = NotInAttList(sender, locator, name);
  if (go && !entityDeclarationWellFormed(name, entityValue, pubId, sysId, notaName))
    go = ReportError(sender, ecInvalidEntityDeclaration, locator, name);
  if (go && FInIntDtd && entityValue.find(u'%') != std::u16string::npos)
    go = ReportError(sender, ecInvalidEntityDeclaration, locator, name);
  return go && (!NextHandler() || NextHandler()->EntityDeclaration(
                                      sender, locator, name, entityValue, pubId, sysId, notaName));
}

bool TXmlWFTestDTDHandler::ParameterEntityDeclaration(
    TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& name,
    std::u16string& entityValue, std::u16string& pubId, std::u16string& sysId) {
  if (OnParameterEntityDeclaration)
    OnParameterEntityDeclaration(sender, locator, name, entityValue, pubId, sysId);
  RequireOpenSubset();
  bool go = NotInAttList(sender, locator, name);
  if (go && !entityDeclarationWellFormed(name, entityValue, pubId, sysId, u""))
    go = ReportError(sender, ecInvalidEntityDeclaration, locator, name);
  if (go && FInIntDtd && entityValue.find(u'%') != std::u16string::npos)
    go = ReportError(sender, ecInvalidEntityDeclaration, locator, name);
  return go && (!NextHandler() || NextHandler()->ParameterEntityDeclaration(
                                      sender, locator, name, entityValue, pubId, sysId));
}

bool TXmlWFTestDTDHandler::NotationDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                               std::u16string& name, std::u16string& pubId,
                                               std::u16string& sysId) {
  if (OnNotationDeclaration) OnNotationDeclaration(sender, locator, name, pubId, sysId);
  RequireOpenSubset();
  bool go = NotInAttList(sender, locator, name);
  if (go && (!MatchesName(name) || !MatchesSystemLiteralBody(sysId) || !MatchesPubidChars(pubId)))
    go = ReportError(sender, ecInvalidNotationDeclaration, locator, name);
  return go && (!NextHandler() ||
                NextHandler()->NotationDeclaration(sender, locator, name, pubId, sysId));
}

bool TXmlWFTestDTDHandler::ParameterEntityRef(TXmlCustomReader* sender, const TdomLocator* locator,
                                              std::u16string& name) {
  if (OnParameterEntityRef) OnParameterEntityRef(sender, locator, name);
  RequireOpenSubset();
  bool go = NotInAttList(sender, locator, name);
  if (go && !MatchesName(name)) go = ReportError(sender, ecInvalidEntityName, locator, name);
  return go && (!NextHandler() || NextHandler()->ParameterEntityRef(sender, locator, name));
}

void TXmlWFTestDTDHandler::Reset() {
  FInIntDtd = false;
  FInExtDtd = false;
  FInAttList = false;
  TXmlCustomDTDHandler::Reset();
}

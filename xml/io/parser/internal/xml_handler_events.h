#pragma once
// The events of the handler chain, listed once. Each entry is
//   X(Name, EventType, (parameters), (arguments))
// where the parameters follow the sender and the locator every event
// carries, each with its leading comma. A handler has an event property
// OnName of EventType and an operation Name(sender, locator, parameters).
// The string parameters are references: an event property may change them
// and the changed values travel on to the next handler.

#define VEK_XML_CONTENT_EVENTS(X)                                                                 \
  X(CDATA, TXmlProcessorEvent2, (, std::u16string & data), (, data))                              \
  X(Comment, TXmlProcessorEvent2, (, std::u16string & data), (, data))                            \
  X(Doctype, TXmlProcessorEvent6,                                                                 \
    (, std::u16string & name, std::u16string & pubId, std::u16string & sysId,                     \
     std::u16string & data),                                                                      \
    (, name, pubId, sysId, data))                                                                 \
  X(EndDocument, TXmlProcessorEvent1, (), ())                                                     \
  X(EndDocumentFragment, TXmlProcessorEvent1, (), ())                                             \
  X(EndElement, TXmlProcessorEvent4, (, std::u16string & tagName), (, tagName))                   \
  X(EndPrefixMapping, TXmlProcessorEvent2, (, std::u16string & prefix), (, prefix))               \
  X(EntityRef, TXmlProcessorEvent2, (, std::u16string & name), (, name))                          \
  X(PCDATA, TXmlProcessorEvent2, (, std::u16string & data), (, data))                             \
  X(ProcessingInstruction, TXmlProcessorEvent3, (, std::u16string & targ, std::u16string & data), \
    (, targ, data))                                                                               \
  X(SkippedEntity, TXmlProcessorEvent2, (, std::u16string & name), (, name))                      \
  X(StartDocument, TXmlProcessorEvent10,                                                          \
    (, std::u16string & version, std::u16string & encDl, TdomStandalone & sdDl),                  \
    (, version, encDl, sdDl))                                                                     \
  X(StartDocumentFragment, TXmlProcessorEvent10,                                                  \
    (, std::u16string & version, std::u16string & encDl, TdomStandalone & sdDl),                  \
    (, version, encDl, sdDl))                                                                     \
  X(StartElement, TXmlProcessorEvent5,                                                            \
    (, std::u16string & tagName, const TdomNameValueList* attributes), (, tagName, attributes))   \
  X(StartPrefixMapping, TXmlProcessorEvent7, (, std::u16string & prefix, std::u16string & uri),   \
    (, prefix, uri))

#define VEK_XML_DTD_EVENTS(X)                                                          \
  X(AttributeDefinition, TXmlProcessorEvent9,                                          \
    (, std::u16string & name, std::u16string & attType, std::u16string & bracket,      \
     std::u16string & defaultDecl, std::u16string & attValue),                         \
    (, name, attType, bracket, defaultDecl, attValue))                                 \
  X(DtdComment, TXmlProcessorEvent2, (, std::u16string & data), (, data))              \
  X(DtdProcessingInstruction, TXmlProcessorEvent3,                                     \
    (, std::u16string & targ, std::u16string & data), (, targ, data))                  \
  X(ElementTypeDeclaration, TXmlProcessorEvent11,                                      \
    (, std::u16string & name, std::u16string & data), (, name, data))                  \
  X(EndAttListDeclaration, TXmlProcessorEvent1, (), ())                                \
  X(EndExtDtd, TXmlProcessorEvent1, (), ())                                            \
  X(EndIntDtd, TXmlProcessorEvent1, (), ())                                            \
  X(EntityDeclaration, TXmlProcessorEvent12,                                           \
    (, std::u16string & name, std::u16string & entityValue, std::u16string & pubId,    \
     std::u16string & sysId, std::u16string & notaName),                               \
    (, name, entityValue, pubId, sysId, notaName))                                     \
  X(NotationDeclaration, TXmlProcessorEvent13,                                         \
    (, std::u16string & name, std::u16string & pubId, std::u16string & sysId),         \
    (, name, pubId, sysId))                                                            \
  X(ParameterEntityDeclaration, TXmlProcessorEvent14,                                  \
    (, std::u16string & name, std::u16string & entityValue, std::u16string & pubId,    \
     std::u16string & sysId),                                                          \
    (, name, entityValue, pubId, sysId))                                               \
  X(ParameterEntityRef, TXmlProcessorEvent2, (, std::u16string & name), (, name))      \
  X(StartAttListDeclaration, TXmlProcessorEvent2, (, std::u16string & name), (, name)) \
  X(StartExtDtd, TXmlProcessorEvent15,                                                 \
    (, std::u16string & pubId, std::u16string & version, std::u16string & encDl),      \
    (, pubId, version, encDl))                                                         \
  X(StartIntDtd, TXmlProcessorEvent1, (), ())

#define VEK_XML_EVENTS(X) VEK_XML_CONTENT_EVENTS(X) VEK_XML_DTD_EVENTS(X)

// Unwraps a parenthesized list (an entry's parameters or arguments).
#define VEK_XML_UNWRAP(...) __VA_ARGS__

// The operation of an event as a handler declares it.
#define VEK_XML_EVENT_SIGNATURE(Name, Params) \
  bool Name(TXmlCustomReader* sender, const TdomLocator* locator VEK_XML_UNWRAP Params)

// A handler's overrides of a whole group of events, as in
//   VEK_XML_DTD_EVENTS(VEK_XML_OVERRIDE_EVENT)
// so that every handler keeps in step with the list above.
#define VEK_XML_OVERRIDE_EVENT(Name, Event, Params, Args) \
  VEK_XML_EVENT_SIGNATURE(Name, Params) override;

#pragma once
// The errors of the object model. Callers tell them apart by class; each
// carries a fixed English message, the usual one being its default.

#include "base/exception.h"

class EDomException : public Exception {
 public:
  using Exception::Exception;
};

#define VEK_DOM_EXCEPTION(Name, Base, DefaultMessage)                                 \
  class Name : public Base {                                                          \
   public:                                                                            \
    explicit Name(std::string message = DefaultMessage) : Base(std::move(message)) {} \
  };

VEK_DOM_EXCEPTION(EIndex_Size_Err, EDomException, "Index size error.")
VEK_DOM_EXCEPTION(EHierarchy_Request_Err, EDomException, "Hierarchy request error.")
VEK_DOM_EXCEPTION(EWrong_Document_Err, EDomException, "Wrong document error.")
VEK_DOM_EXCEPTION(EInvalid_Character_Err, EDomException, "Invalid character error.")
VEK_DOM_EXCEPTION(ENo_Modification_Allowed_Err, EDomException, "No modification allowed error.")
VEK_DOM_EXCEPTION(ENot_Found_Err, EDomException, "Node not found error.")
VEK_DOM_EXCEPTION(ENot_Supported_Err, EDomException, "Not supported error.")
VEK_DOM_EXCEPTION(EInuse_Err, EDomException, "Inuse node error.")
VEK_DOM_EXCEPTION(EInvalid_State_Err, EDomException, "Invalid state error.")
VEK_DOM_EXCEPTION(ESyntax_Err, EDomException, "Syntax error.")
VEK_DOM_EXCEPTION(ENamespace_Err, EDomException, "Namespace error.")
VEK_DOM_EXCEPTION(EWrong_DOM_Implementation_Err, EDomException, "Wrong DOM implementation error.")
VEK_DOM_EXCEPTION(EParserException, EDomException, "Internal Parser error.")

#undef VEK_DOM_EXCEPTION

// Entity references that cannot be expanded; the message names the reason.
class EInvalid_Access_Err : public EDomException {
 public:
  using EDomException::EDomException;
};

// The base of the schema models' own errors.
class EASException : public EDomException {
 public:
  using EDomException::EDomException;
};

class EAS_Wrong_Element_Decl_Err : public EASException {
 public:
  explicit EAS_Wrong_Element_Decl_Err(std::string message = "Wrong element declaration error.")
      : EASException(std::move(message)) {}
};

// The further fixed messages some kinds carry.
namespace dom_messages {
inline constexpr const char* NotFound = "Not found error.";
inline constexpr const char* DocumentNotFound = "Document not found error.";
inline constexpr const char* DocumentTypeNotFound = "DocumentType not found error.";
inline constexpr const char* ASModelNotFound = "ASModel not found error.";
inline constexpr const char* ContentModelNotFound = "Content model not found error.";
inline constexpr const char* EntityDeclNotFound = "Entity declaration not found.";
inline constexpr const char* InuseAttribute = "Inuse attribute error.";
inline constexpr const char* InuseDocumentType = "Inuse DocumentType error.";
inline constexpr const char* InuseASModel = "Inuse ASModel error.";
inline constexpr const char* ContentModelInuse = "Content model in use error.";
inline constexpr const char* SyntaxRefersToXyz =
    "Syntax error in TdomASModelCollection.refersToXyz";
inline constexpr const char* CircularEntity = "Circular or undefined entity reference found.";
inline constexpr const char* UnparsedEntity = "Unparsed entity.";
inline constexpr const char* ExternalEntity = "External entity.";
inline constexpr const char* UnresolvableEntity = "Unresolvable entity.";
inline constexpr const char* UnusableEntity = "Unusable entity.";
}  // namespace dom_messages

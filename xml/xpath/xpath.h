#pragma once
// A subset of XPath 1.0 over the object model: what repositories write to
// point at their citable passages.
//
//   location paths, absolute or relative, with "/" and "//" between steps;
//   the axes child (the default), self, descendant, descendant-or-self
//   and "." for self::node();
//   name tests: NAME, PREFIX:NAME, PREFIX:* and *;
//   any number of predicates per step, made of "or", "and", "not(...)",
//   parentheses, "=" and "!=" between @NAME, ".", self::TEST, a child name
//   test, a literal, a number or a $variable; a bare @NAME, ".", self::TEST
//   or child name test (true when there is such a node); and a bare number
//   (the position). Strings compare as strings, and as numbers where one
//   side is a number.
//
// Anything else is refused when the expression is compiled, with the
// expression and the position of the offending text, so that a caller never
// gets a wrong answer for syntax the subset does not know. Prefixes are
// resolved when compiling, through the namespaces in scope at an element and
// then the caller's extra bindings.
//
//   TXmlXPathCompiled c = TXmlXPathExpression::Compile(u"//tei:l[@n]", scope, {{u"tei", TEI}});
//   if (!c.Ok()) report(c.Error.Text());
//   for (TdomNode* line : c.Expression.Evaluate(document)) ...
//
// Results come in document order without duplicates. Evaluation keeps no
// recursion over the document's depth.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TdomNode;
class TdomElement;

// prefix -> namespace URI
using TXmlXPathBindings = std::vector<std::pair<std::u16string, std::u16string>>;
// variable name (without "$") -> string value
using TXmlXPathVariables = std::vector<std::pair<std::u16string, std::u16string>>;

struct TXmlXPathError {
  std::u16string Expression;
  std::size_t Position = 0;  // in UTF-16 units from the start of Expression
  std::u16string Message;
  // "cannot evaluate "EXPR" at position N: MESSAGE"
  std::u16string Text() const;
};

struct TXmlXPathStep;

// A node of a level (see EvaluateLevel).
struct TXmlXPathLevelNode {
  TdomNode* Node = nullptr;
  // The node of the holding step it was reached from; null where the path
  // has fewer steps.
  TdomNode* Holder = nullptr;
  // The value of the asked attribute, if the node has it.
  std::u16string Value;
  bool HasValue = false;
};

class TXmlXPathExpression {
 public:
  TXmlXPathExpression();
  ~TXmlXPathExpression();
  TXmlXPathExpression(TXmlXPathExpression&&) noexcept;
  TXmlXPathExpression& operator=(TXmlXPathExpression&&) noexcept;

  // scope may be null (only the extra bindings and the xml prefix then).
  static struct TXmlXPathCompiled Compile(std::u16string_view text, const TdomElement* scope,
                                          const TXmlXPathBindings& extra = {});

  // The nodes the expression selects from context (a document or any node;
  // an absolute path starts at context's document). A variable that is not
  // bound compares as the empty string.
  std::vector<TdomNode*> Evaluate(TdomNode* context,
                                  const TXmlXPathVariables& variables = {}) const;

  // A level of a tree in one evaluation: the nodes Evaluate selects, in the
  // same order, each with the node that the first holderSteps location
  // steps selected and that the rest of the path went down from (the
  // innermost where contexts nest; the start node for 0), and the value of
  // one of its attributes ({attributeUri}attributeLocal, the empty URI for
  // none). It spares a caller the climb to the holder and the attribute
  // lookups by name for each node.
  //
  //   lines = "/TEI/text/body/div[@n]//l[@n]" with holderSteps 4:
  //   each line with its div, and its @n.
  std::vector<TXmlXPathLevelNode> EvaluateLevel(TdomNode* context, std::size_t holderSteps,
                                                std::u16string_view attributeUri,
                                                std::u16string_view attributeLocal,
                                                const TXmlXPathVariables& variables = {}) const;

  // The location steps as written ("//" between two of them adds none).
  std::size_t Steps() const;

  const std::u16string& Text() const { return FText; }

 private:
  friend class TXmlXPathParser;
  std::u16string FText;
  bool FAbsolute = false;
  std::vector<std::unique_ptr<TXmlXPathStep>> FSteps;
};

struct TXmlXPathCompiled {
  TXmlXPathExpression Expression;
  TXmlXPathError Error;
  bool Succeeded = false;
  bool Ok() const { return Succeeded; }
};

// The namespace URI bound to prefix at element (empty prefix: the default
// namespace), looking through its ancestors' declarations; found is false
// when nothing binds it.
std::u16string domLookupNamespace(const TdomElement* element, std::u16string_view prefix,
                                  bool& found);

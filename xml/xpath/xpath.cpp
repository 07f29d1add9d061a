#include "xml/xpath/xpath.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "xml/core/internal/qualified_name.h"
#include "xml/core/namespaces.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/named_node_map.h"

namespace {

enum class TAxis { Child, Self, Descendant, DescendantOrSelf };

struct TNodeTest {
  enum TKind { Name, AnyName, NamespaceAny, AnyNode } Kind = AnyNode;
  std::u16string Uri;
  std::u16string Local;
};

struct TExpr {
  enum TKind { Or, And, Not, Equal, NotEqual, Attribute, Self, Child, Literal, Number, Variable };
  TKind Kind = Literal;
  std::vector<std::unique_ptr<TExpr>> Operands;
  TNodeTest Test;
  std::u16string Text;  // literal or variable name
  double Value = 0;
};

// How a name record is looked at: as an element's name, or as the name of
// an attribute of an element of either family (the plain family finds an
// attribute by its qualified name, the namespace-aware one by URI and
// local name).
enum TNameUse : std::uintptr_t { nuElement = 0, nuAwareAttribute = 1, nuPlainAttribute = 2 };

bool nameMatches(const TNodeTest& test, const TdomQualifiedName& name, TNameUse use) {
  switch (use) {
    case nuElement: {
      if (name.namespaceURI != test.Uri) return false;
      if (test.Kind == TNodeTest::NamespaceAny) return true;
      const std::u16string& local = name.localName.empty() ? name.qualifiedName : name.localName;
      return local == test.Local;
    }
    case nuAwareAttribute:
      return name.namespaceURI == test.Uri &&
             (test.Kind == TNodeTest::NamespaceAny || name.localName == test.Local);
    case nuPlainAttribute:
      return test.Kind == TNodeTest::Name && test.Uri.empty() && name.qualifiedName == test.Local;
  }
  return false;
}

// The answers of an evaluation's name tests for the names it meets. A
// document interns its names, so one record stands for every element (or
// attribute) of that name and a test compares strings once per record; a
// walk then costs a pointer compare per element.
class TNameAnswers {
 public:
  bool Answer(const TNodeTest& test, const TdomQualifiedName* name, TNameUse use) {
    // Tests are aligned beyond the two bits of use and the answer's.
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(&test) | use;
    const std::uintptr_t n = reinterpret_cast<std::uintptr_t>(name);
    // Open addressing: two names that meet the same slot must not push each
    // other out at every element, as a walk alternates between its names.
    std::size_t at =
        (static_cast<std::uint64_t>(n ^ key) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits);
    for (;; at = (at + 1) % kSlots) {
      TSlot& slot = FSlots[at];
      if (slot.Name == name && (slot.KeyAndAnswer & ~kYes) == key) return slot.KeyAndAnswer & kYes;
      if (!slot.Name) break;
    }
    if (FUsed == kSlots / 2) {
      // Names beyond what a document usually holds: start afresh.
      for (TSlot& slot : FSlots) slot = {};
      FUsed = 0;
      at = (static_cast<std::uint64_t>(n ^ key) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits);
    }
    ++FUsed;
    TSlot& slot = FSlots[at];
    const bool yes = nameMatches(test, *name, use);
    slot.Name = name;
    slot.KeyAndAnswer = key | (yes ? kYes : 0);
    return yes;
  }

  bool Element(const TNodeTest& test, const TdomNode* node) {
    if (test.Kind == TNodeTest::AnyNode) return true;
    if (node->nodeType() != ELEMENT_NODE) return false;
    if (test.Kind == TNodeTest::AnyName) return true;
    return Answer(test, static_cast<const TdomElement*>(node)->qualifiedNameRecord(), nuElement);
  }

 private:
  static constexpr unsigned kSlotBits = 7;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  // The answer rides in a bit of the key that a test's alignment leaves.
  static constexpr std::uintptr_t kYes = 4;
  static_assert(alignof(TNodeTest) >= 8);
  struct TSlot {
    const TdomQualifiedName* Name = nullptr;
    std::uintptr_t KeyAndAnswer = 0;
  };
  TSlot FSlots[kSlots];
  std::size_t FUsed = 0;
};

std::u16string attrValue(const TdomAttr* attr) {
  try {
    return attr->value();
  } catch (...) {
    // A reference the read could not resolve: the text as it stands.
    return attr->nodeValue();
  }
}

// Whether the attribute's value is its stored text: no reference to expand
// and no white space that the value would normalize.
bool storedIsValue(std::u16string_view text) {
  for (char16_t c : text)
    if (c == u'&' || c == u'\t' || c == u'\n' || c == u'\r') return false;
  return true;
}

// The attribute a name test without wildcard selects, or null: the first
// of the element's attributes whose name record answers, as the map's own
// lookups would find it, without comparing strings again for each element.
TdomAttr* namedAttribute(const TNodeTest& test, const TdomNode* node, TNameAnswers& names) {
  if (node->nodeType() != ELEMENT_NODE) return nullptr;
  const auto* element = static_cast<const TdomElement*>(node);
  // attributes() would make a map for an element without one.
  const TdomNamedNodeMap* map = element->attributesIfAny();
  if (!map) return nullptr;
  const TNameUse use = element->isNamespaceNode() ? nuAwareAttribute : nuPlainAttribute;
  for (TdomNode* item : map->items()) {
    auto* attr = static_cast<TdomAttr*>(item);
    if (names.Answer(test, attr->qualifiedNameRecord(), use)) return attr;
  }
  return nullptr;
}

bool attributeEquals(const TdomAttr* attr, const std::u16string& text) {
  const std::u16string_view stored = attr->nodeValueView();
  if (storedIsValue(stored)) return stored == text;
  return attrValue(attr) == text;
}

// The attributes of node that test (an attribute name test) selects.
void selectAttributes(const TNodeTest& test, const TdomNode* node,
                      std::vector<std::u16string>& values, TNameAnswers& names) {
  if (node->nodeType() != ELEMENT_NODE || !node->hasAttributes()) return;
  const auto* element = static_cast<const TdomElement*>(node);
  if (test.Kind == TNodeTest::Name) {
    if (TdomAttr* attr = namedAttribute(test, node, names)) values.push_back(attrValue(attr));
    return;
  }
  for (TdomNode* item : element->attributes()->items()) {
    const auto* attr = static_cast<const TdomAttr*>(item);
    if (attr->attrKind() != akOrdinary) continue;
    if (test.Kind == TNodeTest::NamespaceAny && attr->namespaceURI() != test.Uri) continue;
    values.push_back(attrValue(attr));
  }
}

bool isWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

double toNumber(std::u16string_view s) {
  size_t from = 0, to = s.size();
  while (from < to && isWhite(s[from])) ++from;
  while (to > from && isWhite(s[to - 1])) --to;
  s = s.substr(from, to - from);
  if (s.empty()) return NAN;
  bool negative = false;
  size_t i = 0;
  if (s[0] == u'-') {
    negative = true;
    ++i;
  }
  double value = 0;
  bool digits = false;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = value * 10 + (s[i] - u'0');
    digits = true;
  }
  if (i < s.size() && s[i] == u'.') {
    double scale = 0.1;
    for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
      value += (s[i] - u'0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  if (!digits || i != s.size()) return NAN;
  return negative ? -value : value;
}

const std::u16string kEmpty;

// The next node after node in document order within root's subtree, or null.
const TdomNode* nextInSubtree(const TdomNode* node, const TdomNode* root) {
  if (node->firstChild()) return node->firstChild();
  while (node != root && !node->nextSibling()) node = node->parentNode();
  return node == root ? nullptr : node->nextSibling();
}

const std::u16string* findVariable(const TXmlXPathVariables& variables, const std::u16string& n) {
  for (const auto& [name, value] : variables)
    if (name == n) return &value;
  return nullptr;
}

// The character a predefined entity stands for where the tree keeps its
// reference as a node without children, else 0.
char16_t predefinedEntity(const TdomNode* reference) {
  return reference->firstChild() ? 0 : PredefinedEntityChar(reference->nodeName());
}

// The text of node and its descendants, references to the predefined
// entities included.
std::u16string stringValue(const TdomNode* node) {
  switch (node->nodeType()) {
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case COMMENT_NODE:
    case PROCESSING_INSTRUCTION_NODE:
      return node->nodeValue();
    default:
      break;
  }
  std::u16string text;
  for (const TdomNode* n = node->firstChild(); n; n = nextInSubtree(n, node)) {
    const TdomNodeType type = n->nodeType();
    if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
      text += static_cast<const TdomCharacterData*>(n)->dataView();
    else if (type == ENTITY_REFERENCE_NODE)
      if (char16_t c = predefinedEntity(n)) text += c;
  }
  return text;
}

// What one evaluation carries from node to node: the variables and the
// answers its name tests gave so far.
class TEvaluation {
 public:
  explicit TEvaluation(const TXmlXPathVariables& variables) : FVariables(variables) {}

  TNameAnswers Names;

  bool Truth(const TExpr& e, const TdomNode* node) {
    switch (e.Kind) {
      case TExpr::Or:
        for (const auto& op : e.Operands)
          if (Truth(*op, node)) return true;
        return false;
      case TExpr::And:
        for (const auto& op : e.Operands)
          if (!Truth(*op, node)) return false;
        return true;
      case TExpr::Not:
        return !Truth(*e.Operands[0], node);
      case TExpr::Equal:
      case TExpr::NotEqual:
        return compare(e, node);
      case TExpr::Number:
        return e.Value != 0 && !std::isnan(e.Value);
      case TExpr::Literal:
        return !e.Text.empty();
      case TExpr::Variable: {
        const std::u16string* v = findVariable(FVariables, e.Text);
        return v && !v->empty();
      }
      case TExpr::Attribute: {
        if (e.Test.Kind == TNodeTest::Name) return namedAttribute(e.Test, node, Names) != nullptr;
        std::vector<std::u16string> values;
        selectAttributes(e.Test, node, values, Names);
        return !values.empty();
      }
      case TExpr::Self:
        return Names.Element(e.Test, node);
      case TExpr::Child:
        for (const TdomNode* c = node->firstChild(); c; c = c->nextSibling())
          if (Names.Element(e.Test, c)) return true;
        return false;
    }
    return false;
  }

  const TXmlXPathVariables& Variables() const { return FVariables; }

 private:
  const TXmlXPathVariables& FVariables;

  // The string values an operand of a comparison stands for.
  void operandValues(const TExpr& e, const TdomNode* node, std::vector<std::u16string>& values) {
    switch (e.Kind) {
      case TExpr::Attribute:
        selectAttributes(e.Test, node, values, Names);
        break;
      case TExpr::Self:
        if (Names.Element(e.Test, node)) values.push_back(stringValue(node));
        break;
      case TExpr::Child:
        for (const TdomNode* c = node->firstChild(); c; c = c->nextSibling())
          if (Names.Element(e.Test, c)) values.push_back(stringValue(c));
        break;
      case TExpr::Literal:
        values.push_back(e.Text);
        break;
      case TExpr::Variable: {
        const std::u16string* v = findVariable(FVariables, e.Text);
        values.push_back(v ? *v : std::u16string());
        break;
      }
      default:
        break;
    }
  }

  bool compare(const TExpr& e, const TdomNode* node) {
    const TExpr& a = *e.Operands[0];
    const TExpr& b = *e.Operands[1];
    const bool equal = e.Kind == TExpr::Equal;
    // What citation patterns compare: a named attribute with a string.
    for (const auto& [attr, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
      if (attr->Kind != TExpr::Attribute || attr->Test.Kind != TNodeTest::Name) continue;
      const std::u16string* text = nullptr;
      if (other->Kind == TExpr::Literal) {
        text = &other->Text;
      } else if (other->Kind == TExpr::Variable) {
        text = findVariable(FVariables, other->Text);
        if (!text) text = &kEmpty;
      } else {
        continue;
      }
      const TdomAttr* found = namedAttribute(attr->Test, node, Names);
      return found && attributeEquals(found, *text) == equal;
    }
    if (a.Kind == TExpr::Number || b.Kind == TExpr::Number) {
      std::vector<double> left, right;
      for (const TExpr* side : {&a, &b}) {
        std::vector<double>& out = side == &a ? left : right;
        if (side->Kind == TExpr::Number) {
          out.push_back(side->Value);
        } else {
          std::vector<std::u16string> values;
          operandValues(*side, node, values);
          for (const std::u16string& v : values) out.push_back(toNumber(v));
        }
      }
      for (double l : left)
        for (double r : right)
          if (equal ? l == r : l != r) return true;
      return false;
    }
    std::vector<std::u16string> left, right;
    operandValues(a, node, left);
    operandValues(b, node, right);
    for (const std::u16string& l : left)
      for (const std::u16string& r : right)
        if ((l == r) == equal) return true;
    return false;
  }
};

// The document, or the top of a tree outside one.
TdomNode* rootOf(TdomNode* node) {
  while (node->parentNode()) node = node->parentNode();
  return node;
}

// nodes in document order, each once: one walk over their tree. holders,
// when given, runs beside nodes and is reordered with them; a node met
// more than once keeps the holder it was met with last.
void putInDocumentOrder(std::vector<TdomNode*>& nodes, std::vector<TdomNode*>* holders) {
  if (nodes.size() < 2) return;
  std::unordered_map<TdomNode*, TdomNode*> wanted;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    wanted[nodes[i]] = holders ? (*holders)[i] : nullptr;
  TdomNode* root = rootOf(nodes.front());
  nodes.clear();
  if (holders) holders->clear();
  for (const TdomNode* n = root; n && !wanted.empty(); n = nextInSubtree(n, root)) {
    auto it = wanted.find(const_cast<TdomNode*>(n));
    if (it != wanted.end()) {
      nodes.push_back(it->first);
      if (holders) holders->push_back(it->second);
      wanted.erase(it);
    }
  }
}

bool isPositional(const TExpr& e) { return e.Kind == TExpr::Number; }

}  // namespace

struct TXmlXPathStep {
  TAxis Axis = TAxis::Child;
  TNodeTest Test;
  std::vector<std::unique_ptr<TExpr>> Predicates;
  bool Positional = false;  // some predicate is a position
  // The location steps written up to this one: "//" adds a step of its own
  // that counts for none.
  std::size_t Written = 0;
  bool Implied = false;  // the step "//" stands for
};

namespace {

// Filters candidates (the nodes of one context's axis, in axis order)
// through the predicates, each numbering what the ones before it kept.
void filter(const TXmlXPathStep& step, std::vector<TdomNode*>& candidates, TEvaluation& ev) {
  for (const auto& p : step.Predicates) {
    std::vector<TdomNode*> kept;
    for (size_t i = 0; i < candidates.size(); ++i) {
      const bool keep =
          isPositional(*p) ? static_cast<double>(i + 1) == p->Value : ev.Truth(*p, candidates[i]);
      if (keep) kept.push_back(candidates[i]);
    }
    candidates.swap(kept);
  }
}

bool accepts(const TXmlXPathStep& step, const TdomNode* node, TEvaluation& ev) {
  if (!ev.Names.Element(step.Test, node)) return false;
  // Only the self axis comes here with positions: its one node is the first.
  for (const auto& p : step.Predicates)
    if (isPositional(*p) ? p->Value != 1 : !ev.Truth(*p, node)) return false;
  return true;
}

// The node set between two steps, and for a level the node of the holding
// step that each node was reached from.
struct TNodeSet {
  std::vector<TdomNode*> Nodes;
  std::vector<TdomNode*> Holders;  // beside Nodes while Tracked
  bool Tracked = false;
  // No node lies inside another: child steps then keep document order.
  bool Flat = true;
  // The attribute a level asks of each node, looked up as the node is
  // added, while it is at hand; its value is fetched ahead of the read, as
  // values are stored away from the nodes.
  const TNodeTest* Piece = nullptr;
  TNameAnswers* Names = nullptr;
  std::vector<const TdomAttr*> Attributes;  // beside Nodes, unless reordered

  void Clear(bool tracked) {
    Nodes.clear();
    Holders.clear();
    Attributes.clear();
    Tracked = tracked;
  }
  void Add(TdomNode* node, TdomNode* holder) {
    Nodes.push_back(node);
    if (Tracked) Holders.push_back(holder);
    if (Piece) {
      const TdomAttr* attr = namedAttribute(*Piece, node, *Names);
      if (attr) __builtin_prefetch(attr->nodeValueView().data());
      Attributes.push_back(attr);
    }
  }
  void Reordered() { Attributes.clear(); }
  TdomNode* HolderAt(std::size_t i) const { return Tracked ? Holders[i] : nullptr; }
};

// The document whose name records node's names come from.
const TdomDocument* documentOf(const TdomNode* node) {
  return node->nodeType() == DOCUMENT_NODE ? static_cast<const TdomDocument*>(node)
                                           : node->ownerDocument();
}

// The name records of a document that a name test selects, found once for
// a walk, so that the walk compares a pointer per element; nearly always
// one record, or none when no node of the document was ever given the name.
class TNameSet {
 public:
  void Fill(const TdomDocument& document, const TNodeTest& test, TNameUse use) {
    for (std::size_t i = 0, n = document.nameRecordCount(); i < n; ++i) {
      const TdomQualifiedName* name = document.nameRecord(i);
      if (!nameMatches(test, *name, use)) continue;
      if (!FFirst)
        FFirst = name;
      else
        FMore.push_back(name);
    }
  }
  bool Empty() const { return !FFirst; }
  bool Has(const TdomQualifiedName* name) const {
    if (name == FFirst) return true;
    for (const TdomQualifiedName* more : FMore)
      if (name == more) return true;
    return false;
  }

 private:
  const TdomQualifiedName* FFirst = nullptr;
  std::vector<const TdomQualifiedName*> FMore;
};

// A predicate the named walk answers with name sets: @NAME, or @NAME
// compared with a literal or a variable.
struct TAttributeCheck {
  TNameSet Aware, Plain;
  const std::u16string* Text = nullptr;  // null: the attribute is there
  bool Equal = true;

  // Sets the check up for p; false when p is of another form.
  bool Take(const TExpr& p, const TdomDocument& document, const TXmlXPathVariables& variables) {
    const TExpr* attr = &p;
    if (p.Kind == TExpr::Equal || p.Kind == TExpr::NotEqual) {
      const TExpr& a = *p.Operands[0];
      const TExpr& b = *p.Operands[1];
      attr = a.Kind == TExpr::Attribute ? &a : &b;
      const TExpr& other = attr == &a ? b : a;
      if (other.Kind == TExpr::Literal) {
        Text = &other.Text;
      } else if (other.Kind == TExpr::Variable) {
        Text = findVariable(variables, other.Text);
        if (!Text) Text = &kEmpty;
      } else {
        return false;
      }
      Equal = p.Kind == TExpr::Equal;
    }
    if (attr->Kind != TExpr::Attribute || attr->Test.Kind != TNodeTest::Name) return false;
    Take(attr->Test, document);
    return true;
  }

  void Take(const TNodeTest& test, const TdomDocument& document) {
    Aware.Fill(document, test, nuAwareAttribute);
    Plain.Fill(document, test, nuPlainAttribute);
  }

  // The first attribute of the name, as namedAttribute finds it.
  const TdomAttr* Find(const TdomElement* element) const {
    const TdomNamedNodeMap* map = element->attributesIfAny();
    if (!map) return nullptr;
    const TNameSet& names = element->isNamespaceNode() ? Aware : Plain;
    for (TdomNode* item : map->items()) {
      const auto* attr = static_cast<const TdomAttr*>(item);
      if (names.Has(attr->qualifiedNameRecord())) return attr;
    }
    return nullptr;
  }

  // As the evaluation answers the predicate.
  bool Holds(const TdomElement* element) const {
    const TdomAttr* attr = Find(element);
    return attr && (!Text || attributeEquals(attr, *Text) == Equal);
  }
};

// A step without positions over contexts that may lie inside one another
// (descendants, or children of nested contexts): one walk over the subtree
// of each outermost context, the contexts inside it met on the way, each
// node looked at once, so the results come in document order. Depths are
// counted from the outermost context, whose own depth is 0; a node's holder
// is that of the innermost context around it, which only stacked keeps.
template <bool children, bool stacked>
void walkStep(const TXmlXPathStep& step, const TNodeSet& in, TNodeSet& out, TEvaluation& ev) {
  const bool orSelf = step.Axis == TAxis::DescendantOrSelf;
  struct TOpen {
    std::size_t Depth;
    TdomNode* Holder;
  };
  // The contexts around the walk's position, innermost last.
  std::vector<TOpen> contexts;
  bool nested = false;
  std::size_t i = 0;
  while (i < in.Nodes.size()) {
    TdomNode* root = in.Nodes[i];
    contexts.assign(1, {0, in.HolderAt(i)});
    ++i;
    const TdomNode* nextContext = i < in.Nodes.size() ? in.Nodes[i] : nullptr;
    // The depth of the outermost result around the position; 0 for none.
    std::size_t openResult = 0;
    bool rootTaken = false;
    if (orSelf && accepts(step, root, ev)) {
      out.Add(root, contexts.back().Holder);
      rootTaken = true;
    }
    std::size_t depth = 1;
    const TdomNode* d = root->firstChild();
    while (d) {
      const bool context = d == nextContext;
      if (context) {
        ++i;
        nextContext = i < in.Nodes.size() ? in.Nodes[i] : nullptr;
      }
      if ((!children || contexts.back().Depth + 1 == depth) && ev.Names.Element(step.Test, d)) {
        bool keep = true;
        for (const auto& p : step.Predicates)
          if (!ev.Truth(*p, d)) {
            keep = false;
            break;
          }
        if (keep) {
          // A context that selects itself keeps its own holder.
          out.Add(const_cast<TdomNode*>(d),
                  orSelf && context ? in.HolderAt(i - 1) : contexts.back().Holder);
          if (openResult || rootTaken)
            nested = true;
          else
            openResult = depth;
        }
      }
      if constexpr (stacked)
        if (context) contexts.push_back({depth, in.HolderAt(i - 1)});
      if (d->firstChild()) {
        d = d->firstChild();
        ++depth;
        continue;
      }
      // Leave d, and its ancestors that have no next sibling, up to root.
      for (;;) {
        if (openResult >= depth) openResult = 0;
        if constexpr (stacked)
          while (contexts.back().Depth >= depth) contexts.pop_back();
        if (d->nextSibling()) {
          d = d->nextSibling();
          break;
        }
        d = d->parentNode();
        if (--depth == 0) {
          d = nullptr;
          break;
        }
      }
    }
  }
  out.Flat = !nested;
}

constexpr std::size_t kMaxNamesMatched = 4096;

// A descendant step with a name test and no positions over contexts apart
// from one another: each context's subtree walked once through the links,
// the name answered by a pointer compare against the document's records
// of that name, attribute predicates by the same means. A name the
// document never gave a node selects nothing without a walk. Answers false
// where it does not apply.
bool walkNamed(const TXmlXPathStep& step, const TNodeSet& in, TNodeSet& out, TEvaluation& ev) {
  if (step.Positional || step.Test.Kind != TNodeTest::Name || !in.Flat || in.Nodes.empty())
    return false;
  const TdomDocument* document = documentOf(in.Nodes.front());
  // Matching every record costs more than it spares where a document holds
  // names by the thousand and the walk is short.
  if (!document || document->nameRecordCount() > kMaxNamesMatched) return false;
  TNameSet names;
  names.Fill(*document, step.Test, nuElement);
  out.Flat = true;
  if (names.Empty()) return true;
  std::vector<TAttributeCheck> checks(step.Predicates.size());
  bool allChecks = true;
  for (std::size_t p = 0; p < step.Predicates.size() && allChecks; ++p)
    allChecks = checks[p].Take(*step.Predicates[p], *document, ev.Variables());
  auto keep = [&](const TdomElement* e) {
    if (allChecks) {
      for (const TAttributeCheck& c : checks)
        if (!c.Holds(e)) return false;
      return true;
    }
    for (const auto& p : step.Predicates)
      if (!ev.Truth(*p, e)) return false;
    return true;
  };
  // The attribute a level asks of each node, by the same means.
  TAttributeCheck piece;
  if (out.Piece) piece.Take(*out.Piece, *document);
  const bool orSelf = step.Axis == TAxis::DescendantOrSelf;
  bool nested = false;
  for (std::size_t i = 0; i < in.Nodes.size(); ++i) {
    TdomNode* root = in.Nodes[i];
    TdomNode* holder = in.HolderAt(i);
    bool rootTaken = false;
    if (orSelf && accepts(step, root, ev)) {
      out.Add(root, holder);
      rootTaken = true;
    }
    // The depth of the outermost result around the position; 0 for none.
    std::size_t openResult = 0;
    std::size_t depth = 1;
    const TdomNode* d = root->firstChild();
    while (d) {
      const TdomNode* down;
      if (d->nodeType() == ELEMENT_NODE) {
        const auto* e = static_cast<const TdomElement*>(d);
        if (names.Has(e->qualifiedNameRecord()) && keep(e)) {
          out.Nodes.push_back(const_cast<TdomNode*>(d));
          if (out.Tracked) out.Holders.push_back(holder);
          if (out.Piece) {
            const TdomAttr* attr = piece.Find(e);
            if (attr) __builtin_prefetch(attr->nodeValueView().data());
            out.Attributes.push_back(attr);
          }
          if (openResult || rootTaken)
            nested = true;
          else
            openResult = depth;
        }
        down = e->firstChild();
      } else {
        // Texts, most of the nodes, have no child links; entity
        // references hold children too.
        down = d->nodeType() == TEXT_NODE ? nullptr : d->firstChild();
      }
      if (down) {
        d = down;
        ++depth;
        continue;
      }
      for (;;) {
        if (openResult >= depth) openResult = 0;
        if (const TdomNode* next = d->nextSibling()) {
          d = next;
          break;
        }
        d = d->parentNode();
        if (--depth == 0) {
          d = nullptr;
          break;
        }
      }
    }
  }
  out.Flat = !nested;
  return true;
}

// in is in document order without duplicates.
void applyStep(const TXmlXPathStep& step, const TNodeSet& in, TNodeSet& out, TEvaluation& ev) {
  out.Clear(in.Tracked);
  out.Flat = in.Flat;
  switch (step.Axis) {
    case TAxis::Self:
      for (std::size_t i = 0; i < in.Nodes.size(); ++i)
        if (accepts(step, in.Nodes[i], ev)) out.Add(in.Nodes[i], in.HolderAt(i));
      return;
    case TAxis::Child:
      if (step.Positional) {
        std::vector<TdomNode*> candidates;
        for (std::size_t i = 0; i < in.Nodes.size(); ++i) {
          candidates.clear();
          for (TdomNode* c = in.Nodes[i]->firstChild(); c; c = c->nextSibling())
            if (ev.Names.Element(step.Test, c)) candidates.push_back(c);
          filter(step, candidates, ev);
          for (TdomNode* c : candidates) out.Add(c, in.HolderAt(i));
        }
        if (!in.Flat) {
          putInDocumentOrder(out.Nodes, out.Tracked ? &out.Holders : nullptr);
          out.Reordered();
        }
        return;
      }
      if (in.Flat) {
        // Children of contexts apart from one another stay apart.
        for (std::size_t i = 0; i < in.Nodes.size(); ++i)
          for (TdomNode* c = in.Nodes[i]->firstChild(); c; c = c->nextSibling())
            if (accepts(step, c, ev)) out.Add(c, in.HolderAt(i));
        return;
      }
      walkStep<true, true>(step, in, out, ev);
      return;
    case TAxis::Descendant:
    case TAxis::DescendantOrSelf:
      if (step.Positional) {
        const bool orSelf = step.Axis == TAxis::DescendantOrSelf;
        std::vector<TdomNode*> candidates;
        for (std::size_t i = 0; i < in.Nodes.size(); ++i) {
          TdomNode* n = in.Nodes[i];
          candidates.clear();
          for (const TdomNode* d = orSelf ? n : nextInSubtree(n, n); d; d = nextInSubtree(d, n))
            if (ev.Names.Element(step.Test, d)) candidates.push_back(const_cast<TdomNode*>(d));
          filter(step, candidates, ev);
          for (TdomNode* c : candidates) out.Add(c, in.HolderAt(i));
        }
        putInDocumentOrder(out.Nodes, out.Tracked ? &out.Holders : nullptr);
        out.Reordered();
        out.Flat = false;
        return;
      }
      if (walkNamed(step, in, out, ev)) return;
      // Only a level needs the contexts around each node.
      if (in.Tracked)
        walkStep<false, true>(step, in, out, ev);
      else
        walkStep<false, false>(step, in, out, ev);
      return;
  }
}

// The nodes steps select from context; with holderSteps, the holders of
// what they select are the nodes of the step that ends the first
// holderSteps written steps (the start node for 0).
TNodeSet run(const std::vector<std::unique_ptr<TXmlXPathStep>>& steps, bool absolute,
             TdomNode* context, TEvaluation& ev, std::optional<std::size_t> holderSteps,
             const TNodeTest* piece = nullptr) {
  TNodeSet current;
  if (!context) return current;
  TdomNode* start = absolute ? rootOf(context) : context;
  current.Nodes.push_back(start);
  if (holderSteps == 0u) {
    current.Tracked = true;
    current.Holders.push_back(start);
  }
  TNodeSet next;
  for (const auto& step : steps) {
    if (current.Nodes.empty()) break;
    // The sets trade places after each step.
    next.Names = &ev.Names;
    next.Piece = step == steps.back() ? piece : nullptr;
    applyStep(*step, current, next, ev);
    std::swap(current, next);
    if (holderSteps && !current.Tracked && step->Written == *holderSteps) {
      current.Tracked = true;
      current.Holders = current.Nodes;
    }
  }
  return current;
}

}  // namespace

std::u16string TXmlXPathError::Text() const {
  std::u16string text = u"cannot evaluate \"" + Expression + u"\" at position ";
  for (char c : std::to_string(Position)) text += static_cast<char16_t>(c);
  return text + u": " + Message;
}

std::u16string domLookupNamespace(const TdomElement* element, std::u16string_view prefix,
                                  bool& found) {
  found = false;
  if (prefix == u"xml") {
    found = true;
    return std::u16string(XML_NAMESPACE);
  }
  const std::u16string declaration =
      prefix.empty() ? std::u16string(u"xmlns") : u"xmlns:" + std::u16string(prefix);
  const std::u16string local = prefix.empty() ? std::u16string(u"xmlns") : std::u16string(prefix);
  for (const TdomNode* n = element; n && n->nodeType() == ELEMENT_NODE; n = n->parentNode()) {
    const auto* e = static_cast<const TdomElement*>(n);
    if (e->hasAttributes())
      if (TdomAttr* attr = e->isNamespaceNode()
                               ? e->getAttributeNodeNS(std::u16string(XMLNS_NAMESPACE), local)
                               : e->getAttributeNode(declaration)) {
        found = true;
        return attrValue(attr);
      }
    // A tree built with namespaces knows its elements' bindings even where
    // the declaration is not kept as an attribute.
    if (e->prefix() == prefix && !e->namespaceURI().empty()) {
      found = true;
      return e->namespaceURI();
    }
  }
  return {};
}

class TXmlXPathParser {
 public:
  TXmlXPathParser(std::u16string_view text, const TdomElement* scope,
                  const TXmlXPathBindings& extra)
      : FText(text), FScope(scope), FExtra(extra) {}

  TXmlXPathCompiled Run() {
    TXmlXPathCompiled result;
    result.Expression.FText = std::u16string(FText);
    result.Error.Expression = std::u16string(FText);
    FTarget = &result.Expression;
    if (parsePath()) {
      result.Succeeded = true;
    } else {
      result.Error.Position = FErrorAt;
      result.Error.Message = FMessage;
      result.Expression.FSteps.clear();
    }
    return result;
  }

 private:
  static constexpr int kMaxNesting = 64;

  std::u16string_view FText;
  const TdomElement* FScope;
  const TXmlXPathBindings& FExtra;
  TXmlXPathExpression* FTarget = nullptr;
  size_t FPos = 0;
  size_t FErrorAt = 0;
  std::u16string FMessage;
  int FNesting = 0;
  std::size_t FWritten = 0;

  bool fail(std::u16string message, size_t at) {
    FErrorAt = at;
    FMessage = std::move(message);
    return false;
  }
  bool fail(std::u16string message) { return fail(std::move(message), FPos); }

  void skipWhite() {
    while (FPos < FText.size() && isWhite(FText[FPos])) ++FPos;
  }
  bool atEnd() const { return FPos >= FText.size(); }
  char16_t peek(size_t ahead = 0) const {
    return FPos + ahead < FText.size() ? FText[FPos + ahead] : u'\0';
  }
  bool lookingAt(std::u16string_view s) const { return FText.substr(FPos).starts_with(s); }

  static bool isNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
  }
  static bool isNameChar(char16_t c) {
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
  }

  // An NCName at the current position, or empty.
  std::u16string ncName() {
    if (atEnd() || !isNameStart(peek())) return {};
    size_t from = FPos;
    while (!atEnd() && isNameChar(peek())) ++FPos;
    return std::u16string(FText.substr(from, FPos - from));
  }

  std::u16string unexpected() const {
    if (atEnd()) return u"unexpected end of the expression";
    return u"unexpected \"" + std::u16string(1, peek()) + u"\"";
  }

  bool resolve(const std::u16string& prefix, size_t at, std::u16string& uri) {
    bool found = false;
    if (FScope) {
      uri = domLookupNamespace(FScope, prefix, found);
    } else if (prefix == u"xml") {
      uri = std::u16string(XML_NAMESPACE);
      found = true;
    }
    if (!found)
      for (const auto& [p, u] : FExtra)
        if (p == prefix) {
          uri = u;
          found = true;
          break;
        }
    if (!found) return fail(u"the prefix \"" + prefix + u"\" is not bound to a namespace", at);
    return true;
  }

  // NameTest: "*", PREFIX ":" "*", QName; node() too where allowNode.
  bool nodeTest(TNodeTest& test, bool allowNode) {
    skipWhite();
    const size_t at = FPos;
    if (peek() == u'*') {
      ++FPos;
      test.Kind = TNodeTest::AnyName;
      return true;
    }
    std::u16string first = ncName();
    if (first.empty()) return fail(u"a name test is expected here; " + unexpected());
    if (peek() == u':' && peek(1) != u':') {
      ++FPos;
      std::u16string uri;
      if (!resolve(first, at, uri)) return false;
      test.Uri = uri;
      if (peek() == u'*') {
        ++FPos;
        test.Kind = TNodeTest::NamespaceAny;
        return true;
      }
      std::u16string local = ncName();
      if (local.empty()) return fail(u"a local name is expected after the prefix; " + unexpected());
      test.Kind = TNodeTest::Name;
      test.Local = local;
      return true;
    }
    size_t after = FPos;
    skipWhite();
    if (peek() == u'(') {
      if (allowNode && first == u"node") {
        ++FPos;
        skipWhite();
        if (peek() != u')') return fail(u"\")\" is expected; " + unexpected());
        ++FPos;
        test.Kind = TNodeTest::AnyNode;
        return true;
      }
      return fail(u"the node test or function \"" + first + u"()\" is not supported", at);
    }
    FPos = after;
    test.Kind = TNodeTest::Name;
    test.Local = first;
    return true;
  }

  bool parsePath() {
    skipWhite();
    if (atEnd()) return fail(u"the expression is empty");
    if (peek() == u'/') {
      FTarget->FAbsolute = true;
      if (peek(1) == u'/') {
        FPos += 2;
        addDescendantOrSelf();
      } else {
        ++FPos;
        skipWhite();
        if (atEnd()) return true;  // the root alone
      }
    }
    for (;;) {
      if (!parseStep()) return false;
      skipWhite();
      if (atEnd()) break;
      if (peek() != u'/') {
        if (peek() == u'|') return fail(u"unions (\"|\") are not supported");
        if (peek() == u'@') return fail(u"attribute steps are not supported");
        return fail(unexpected());
      }
      if (peek(1) == u'/') {
        FPos += 2;
        addDescendantOrSelf();
      } else {
        ++FPos;
      }
    }
    fuseDescendantSteps();
    return true;
  }

  void addDescendantOrSelf() {
    auto step = std::make_unique<TXmlXPathStep>();
    step->Axis = TAxis::DescendantOrSelf;
    step->Written = FWritten;
    step->Implied = true;
    FTarget->FSteps.push_back(std::move(step));
  }

  // descendant-or-self::node()/child::T is descendant::T, and with self::T
  // it is descendant-or-self::T, as long as no predicate counts positions
  // (those count per parent).
  void fuseDescendantSteps() {
    auto& steps = FTarget->FSteps;
    for (size_t i = 0; i + 1 < steps.size();) {
      TXmlXPathStep& a = *steps[i];
      TXmlXPathStep& b = *steps[i + 1];
      // A step the caller wrote stays, so that its nodes can hold a level.
      const bool plainAnyNode = a.Implied && a.Axis == TAxis::DescendantOrSelf &&
                                a.Test.Kind == TNodeTest::AnyNode && a.Predicates.empty();
      if (plainAnyNode && !b.Positional &&
          (b.Axis == TAxis::Child || b.Axis == TAxis::Self || b.Axis == TAxis::Descendant)) {
        if (b.Axis == TAxis::Child || b.Axis == TAxis::Descendant)
          b.Axis = TAxis::Descendant;
        else
          b.Axis = TAxis::DescendantOrSelf;
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      ++i;
    }
  }

  bool parseStep() {
    skipWhite();
    const size_t at = FPos;
    auto step = std::make_unique<TXmlXPathStep>();
    if (peek() == u'.') {
      if (peek(1) == u'.') return fail(u"the parent step \"..\" is not supported");
      ++FPos;
      step->Axis = TAxis::Self;
      step->Test.Kind = TNodeTest::AnyNode;
    } else if (peek() == u'@') {
      return fail(u"attribute steps are not supported");
    } else {
      if (isNameStart(peek())) {
        std::u16string name = ncName();
        skipWhite();
        if (lookingAt(u"::")) {
          FPos += 2;
          if (name == u"child")
            step->Axis = TAxis::Child;
          else if (name == u"self")
            step->Axis = TAxis::Self;
          else if (name == u"descendant")
            step->Axis = TAxis::Descendant;
          else if (name == u"descendant-or-self")
            step->Axis = TAxis::DescendantOrSelf;
          else
            return fail(u"the axis \"" + name + u"\" is not supported", at);
        } else {
          FPos = at;
        }
      } else if (peek() != u'*') {
        return fail(u"a step is expected here; " + unexpected());
      }
      if (!nodeTest(step->Test, true)) return false;
    }
    for (;;) {
      skipWhite();
      if (peek() != u'[') break;
      ++FPos;
      std::unique_ptr<TExpr> predicate;
      if (!parseOr(predicate)) return false;
      skipWhite();
      if (peek() != u']') return fail(u"\"]\" is expected; " + unexpected());
      ++FPos;
      if (isPositional(*predicate)) {
        if (predicate->Value < 1 || predicate->Value != std::floor(predicate->Value))
          return fail(u"a position must be a whole number from 1", at);
        step->Positional = true;
      }
      step->Predicates.push_back(std::move(predicate));
    }
    step->Written = ++FWritten;
    FTarget->FSteps.push_back(std::move(step));
    return true;
  }

  // The word w as an operator at the current position.
  bool operatorWord(std::u16string_view w) {
    skipWhite();
    if (!lookingAt(w)) return false;
    if (isNameChar(peek(w.size()))) return false;
    FPos += w.size();
    return true;
  }

  bool parseOr(std::unique_ptr<TExpr>& out) {
    if (++FNesting > kMaxNesting) return fail(u"the predicate is nested too deeply");
    std::unique_ptr<TExpr> first;
    if (!parseAnd(first)) return false;
    if (operatorWord(u"or")) {
      auto e = std::make_unique<TExpr>();
      e->Kind = TExpr::Or;
      e->Operands.push_back(std::move(first));
      do {
        std::unique_ptr<TExpr> next;
        if (!parseAnd(next)) return false;
        e->Operands.push_back(std::move(next));
      } while (operatorWord(u"or"));
      first = std::move(e);
    }
    --FNesting;
    out = std::move(first);
    return true;
  }

  bool parseAnd(std::unique_ptr<TExpr>& out) {
    std::unique_ptr<TExpr> first;
    if (!parseComparison(first)) return false;
    if (operatorWord(u"and")) {
      auto e = std::make_unique<TExpr>();
      e->Kind = TExpr::And;
      e->Operands.push_back(std::move(first));
      do {
        std::unique_ptr<TExpr> next;
        if (!parseComparison(next)) return false;
        e->Operands.push_back(std::move(next));
      } while (operatorWord(u"and"));
      first = std::move(e);
    }
    out = std::move(first);
    return true;
  }

  static bool comparable(const TExpr& e) {
    return e.Kind == TExpr::Attribute || e.Kind == TExpr::Self || e.Kind == TExpr::Child ||
           e.Kind == TExpr::Literal || e.Kind == TExpr::Number || e.Kind == TExpr::Variable;
  }

  bool parseComparison(std::unique_ptr<TExpr>& out) {
    skipWhite();
    const size_t leftAt = FPos;
    std::unique_ptr<TExpr> left;
    if (!parsePrimary(left)) return false;
    skipWhite();
    TExpr::TKind kind;
    if (peek() == u'=') {
      kind = TExpr::Equal;
      ++FPos;
    } else if (peek() == u'!' && peek(1) == u'=') {
      kind = TExpr::NotEqual;
      FPos += 2;
    } else {
      if (peek() == u'<' || peek() == u'>' || peek() == u'+' || peek() == u'-' || peek() == u'*' ||
          peek() == u'|' || peek() == u'/')
        return fail(u"the operator \"" + std::u16string(1, peek()) + u"\" is not supported");
      out = std::move(left);
      return true;
    }
    skipWhite();
    const size_t rightAt = FPos;
    std::unique_ptr<TExpr> right;
    if (!parsePrimary(right)) return false;
    if (!comparable(*left)) return fail(u"this operand cannot be compared", leftAt);
    if (!comparable(*right)) return fail(u"this operand cannot be compared", rightAt);
    auto e = std::make_unique<TExpr>();
    e->Kind = kind;
    e->Operands.push_back(std::move(left));
    e->Operands.push_back(std::move(right));
    out = std::move(e);
    return true;
  }

  bool parsePrimary(std::unique_ptr<TExpr>& out) {
    skipWhite();
    const size_t at = FPos;
    auto e = std::make_unique<TExpr>();
    const char16_t c = peek();
    if (c == u'(') {
      ++FPos;
      if (!parseOr(out)) return false;
      skipWhite();
      if (peek() != u')') return fail(u"\")\" is expected; " + unexpected());
      ++FPos;
      return true;
    }
    if (c == u'.' && !(peek(1) >= u'0' && peek(1) <= u'9')) {
      if (peek(1) == u'.') return fail(u"the parent step \"..\" is not supported");
      ++FPos;
      e->Kind = TExpr::Self;
      e->Test.Kind = TNodeTest::AnyNode;
    } else if (c == u'\'' || c == u'"') {
      size_t end = FText.find(c, FPos + 1);
      if (end == std::u16string_view::npos) return fail(u"the literal is not closed");
      e->Kind = TExpr::Literal;
      e->Text = std::u16string(FText.substr(FPos + 1, end - FPos - 1));
      FPos = end + 1;
    } else if ((c >= u'0' && c <= u'9') || (c == u'.' && peek(1) >= u'0' && peek(1) <= u'9')) {
      size_t from = FPos;
      while (!atEnd() && ((peek() >= u'0' && peek() <= u'9') || peek() == u'.')) ++FPos;
      e->Kind = TExpr::Number;
      e->Value = toNumber(FText.substr(from, FPos - from));
      if (std::isnan(e->Value)) return fail(u"this number cannot be read", from);
    } else if (c == u'$') {
      ++FPos;
      std::u16string name = ncName();
      if (name.empty()) return fail(u"a variable name is expected after \"$\"");
      e->Kind = TExpr::Variable;
      e->Text = name;
    } else if (c == u'@') {
      ++FPos;
      e->Kind = TExpr::Attribute;
      if (!nodeTest(e->Test, false)) return false;
    } else if (c == u'*') {
      e->Kind = TExpr::Child;
      if (!nodeTest(e->Test, false)) return false;
    } else if (isNameStart(c)) {
      std::u16string name = ncName();
      skipWhite();
      if (lookingAt(u"::")) {
        FPos += 2;
        if (name == u"self")
          e->Kind = TExpr::Self;
        else if (name == u"child")
          e->Kind = TExpr::Child;
        else if (name == u"attribute")
          e->Kind = TExpr::Attribute;
        else
          return fail(u"the axis \"" + name + u"\" is not supported here", at);
        if (!nodeTest(e->Test, e->Kind != TExpr::Attribute)) return false;
      } else if (peek() == u'(' && name == u"not") {
        ++FPos;
        e->Kind = TExpr::Not;
        std::unique_ptr<TExpr> inner;
        if (!parseOr(inner)) return false;
        skipWhite();
        if (peek() != u')') return fail(u"\")\" is expected; " + unexpected());
        ++FPos;
        e->Operands.push_back(std::move(inner));
      } else if (peek() == u'(') {
        return fail(u"the function \"" + name + u"()\" is not supported", at);
      } else {
        FPos = at;
        e->Kind = TExpr::Child;
        if (!nodeTest(e->Test, false)) return false;
      }
    } else {
      return fail(u"a value is expected here; " + unexpected());
    }
    skipWhite();
    if (peek() == u'/' || peek() == u'[')
      return fail(u"paths inside predicates are not supported", FPos);
    out = std::move(e);
    return true;
  }
};

TXmlXPathExpression::TXmlXPathExpression() = default;
TXmlXPathExpression::~TXmlXPathExpression() = default;
TXmlXPathExpression::TXmlXPathExpression(TXmlXPathExpression&&) noexcept = default;
TXmlXPathExpression& TXmlXPathExpression::operator=(TXmlXPathExpression&&) noexcept = default;

TXmlXPathCompiled TXmlXPathExpression::Compile(std::u16string_view text, const TdomElement* scope,
                                               const TXmlXPathBindings& extra) {
  return TXmlXPathParser(text, scope, extra).Run();
}

std::vector<TdomNode*> TXmlXPathExpression::Evaluate(TdomNode* context,
                                                     const TXmlXPathVariables& variables) const {
  TEvaluation ev(variables);
  return run(FSteps, FAbsolute, context, ev, std::nullopt).Nodes;
}

std::size_t TXmlXPathExpression::Steps() const {
  return FSteps.empty() ? 0 : FSteps.back()->Written;
}

std::vector<TXmlXPathLevelNode> TXmlXPathExpression::EvaluateLevel(
    TdomNode* context, std::size_t holderSteps, std::u16string_view attributeUri,
    std::u16string_view attributeLocal, const TXmlXPathVariables& variables) const {
  TEvaluation ev(variables);
  TNodeTest piece;
  piece.Kind = TNodeTest::Name;
  piece.Uri = attributeUri;
  piece.Local = attributeLocal;
  const TNodeSet found = run(FSteps, FAbsolute, context, ev, holderSteps, &piece);
  // Where the last step did not look the attributes up on the way.
  const bool lookedUp = found.Attributes.size() == found.Nodes.size();
  std::vector<TXmlXPathLevelNode> level(found.Nodes.size());
  for (std::size_t i = 0; i < found.Nodes.size(); ++i) {
    TXmlXPathLevelNode& n = level[i];
    n.Node = found.Nodes[i];
    n.Holder = found.HolderAt(i);
    if (const TdomAttr* attr =
            lookedUp ? found.Attributes[i] : namedAttribute(piece, n.Node, ev.Names)) {
      const std::u16string_view stored = attr->nodeValueView();
      n.Value = storedIsValue(stored) ? std::u16string(stored) : attrValue(attr);
      n.HasValue = true;
    }
  }
  return level;
}

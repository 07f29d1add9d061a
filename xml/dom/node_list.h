#pragma once
// Read-only views over lists of nodes. The node (or component) that returns
// a list owns it; callers never free one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TdomNode;
class TdomElement;

// The list itself is empty; the kinds of list below hold or find items.
// It carries no field, so a list that lives in every element with
// attributes (the attribute map) costs no more than its own.
class TdomNodeList {
 public:
  TdomNodeList() = default;
  virtual ~TdomNodeList() = default;
  TdomNodeList(const TdomNodeList&) = delete;
  TdomNodeList& operator=(const TdomNodeList&) = delete;

  virtual int length() const;
  // None when index is negative or not below length.
  virtual TdomNode* item(int index) const;
  // The index of node, or -1.
  virtual int positionOf(const TdomNode* node) const;
};

// A view over items that the creator keeps; none gives an empty list.
class TdomNodeVectorList : public TdomNodeList {
 public:
  explicit TdomNodeVectorList(const std::vector<TdomNode*>* items = nullptr) : FItems(items) {}

  int length() const override;
  TdomNode* item(int index) const override;
  int positionOf(const TdomNode* node) const override;

 private:
  const std::vector<TdomNode*>* FItems;
};

// The live list of the descendant elements of a start node (the start node
// itself excluded), in document order. Results are kept only as long as the
// owner document's tree is unchanged, so a loop over item(i) stays linear.
class TdomElementsNodeListBase : public TdomNodeList {
 public:
  explicit TdomElementsNodeListBase(TdomNode* startElement) : FStartElement(startElement) {}

  TdomNode* startElement() const { return FStartElement; }
  int length() const override;
  TdomNode* item(int index) const override;
  int positionOf(const TdomNode* node) const override;

 protected:
  virtual bool matches(const TdomElement& element) const = 0;

 private:
  // The next matching element after node in document order (below the start).
  TdomNode* nextMatch(TdomNode* node) const;
  bool cacheValid() const;

  TdomNode* FStartElement;
  mutable uint64_t FVersion = 0;
  mutable bool FCached = false;
  mutable int FLength = -1;
  mutable int FCursorIndex = -1;
  mutable TdomNode* FCursorNode = nullptr;
};

// Elements whose nodeName equals the name; "*" matches every element.
class TdomElementsNodeList : public TdomElementsNodeListBase {
 public:
  TdomElementsNodeList(TdomNode* startElement, std::u16string name)
      : TdomElementsNodeListBase(startElement), FQueryName(std::move(name)) {}
  const std::u16string& queryName() const { return FQueryName; }

 protected:
  bool matches(const TdomElement& element) const override;

 private:
  std::u16string FQueryName;
};

// Elements by namespace URI and local name; "*" matches any value of either.
class TdomElementsNodeListNS : public TdomElementsNodeListBase {
 public:
  TdomElementsNodeListNS(TdomNode* startElement, std::u16string namespaceURI,
                         std::u16string localName)
      : TdomElementsNodeListBase(startElement),
        FQueryNamespaceURI(std::move(namespaceURI)),
        FQueryLocalName(std::move(localName)) {}
  const std::u16string& queryNamespaceURI() const { return FQueryNamespaceURI; }
  const std::u16string& queryLocalName() const { return FQueryLocalName; }

 protected:
  bool matches(const TdomElement& element) const override;

 private:
  std::u16string FQueryNamespaceURI;
  std::u16string FQueryLocalName;
};

// The element lists a node has handed out, one per distinct query.
class TdomElementListCache {
 public:
  TdomElementsNodeList* byTagName(TdomNode* start, std::u16string_view name);
  TdomElementsNodeListNS* byTagNameNS(TdomNode* start, std::u16string_view namespaceURI,
                                      std::u16string_view localName);
  void clear();
  ~TdomElementListCache();

 private:
  std::vector<std::unique_ptr<TdomElementsNodeList>> FByName;
  std::vector<std::unique_ptr<TdomElementsNodeListNS>> FByNameNS;
};

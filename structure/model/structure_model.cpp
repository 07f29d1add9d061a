#include "structure/model/structure_model.h"

#include <algorithm>
#include <utility>

#include "base/exception.h"
#include "base/stream.h"
#include "structure/model/structure_commands.h"
#include "structure/model/structure_observer.h"
#include "structure/model/structure_reader.h"
#include "structure/model/structure_vocabulary.h"
#include "xml/core/wide_string_stream.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/named_node_map.h"
#include "xml/io/parser/dom_to_xml_parser.h"
#include "xml/io/parser/stream_builder.h"
#include "xml/io/sources/output_source.h"

TVekStructureModel::TVekStructureModel() : FImpl(std::make_unique<TDomImplementation>()) {
  FDocument =
      FImpl->createDocumentNS(std::u16string(VEK_NAMESPACE), u"vek:structureTable", nullptr);
  FDocument->clearChildren();
  FDocumentHandle = TdomDocumentHandle(FImpl.get(), FDocument);
  FRoot = new TVekStructureItem(this, nullptr);
}

TVekStructureModel::~TVekStructureModel() {
  // A copy: an observer may remove itself on being told.
  const std::vector<TVekStructureObserver*> observers = FObservers;
  for (TVekStructureObserver* o : observers) o->ModelDestroyed(*this);
  FObservers.clear();
  ClearHistory();
  Clear();
  delete FRoot;
}

// Items ----------------------------------------------------------------

TVekStructureItem* TVekStructureModel::NextItem(const TVekStructureItem* item) {
  if (!item) return nullptr;
  if (item->FirstChild()) return item->FirstChild();
  while (item && !item->IsRoot()) {
    if (TVekStructureItem* next = item->NextSibling()) return next;
    item = item->FParent;
  }
  return nullptr;
}

int TVekStructureModel::ItemCount() const { return CountSubtree(FRoot) - 1; }

int TVekStructureModel::CountSubtree(const TVekStructureItem* item) const {
  int count = 0;
  std::vector<const TVekStructureItem*> stack = {item};
  while (!stack.empty()) {
    const TVekStructureItem* i = stack.back();
    stack.pop_back();
    ++count;
    for (const TVekStructureItem* c : i->FChildren) stack.push_back(c);
  }
  return count;
}

TVekStructureItem* TVekStructureModel::NewItem(TdomElement* element) {
  return new TVekStructureItem(this, element);
}

void TVekStructureModel::FreeItem(TVekStructureItem* item) {
  if (!item) return;
  std::vector<TVekStructureItem*> stack = {item};
  while (!stack.empty()) {
    TVekStructureItem* i = stack.back();
    stack.pop_back();
    for (TVekStructureItem* c : i->FChildren) stack.push_back(c);
    if (i->FElement) FDocument->freeTreeNode(i->FElement);
    delete i;
  }
}

void TVekStructureModel::InsertItem(TVekStructureItem* parent, int row, TVekStructureItem* item) {
  for (TVekStructureObserver* o : FObservers) o->ItemAboutToBeInserted(*this, parent, row);
  parent->FChildren.insert(parent->FChildren.begin() + row, item);
  item->FParent = parent;
  item->FRow = row;
  for (TVekStructureObserver* o : FObservers) o->ItemInserted(*this, item);
}

void TVekStructureModel::TakeItem(TVekStructureItem* item) {
  TVekStructureItem* parent = item->FParent;
  const int row = item->Row();
  for (TVekStructureObserver* o : FObservers) o->ItemAboutToBeRemoved(*this, item);
  parent->FChildren.erase(parent->FChildren.begin() + row);
  item->FParent = nullptr;
  for (TVekStructureObserver* o : FObservers) o->ItemRemoved(*this, parent, row);
}

void TVekStructureModel::MoveItem(TVekStructureItem* item, TVekStructureItem* newParent,
                                  int newRow) {
  TVekStructureItem* oldParent = item->FParent;
  const int oldRow = item->Row();
  const int destination = (oldParent == newParent && newRow > oldRow) ? newRow + 1 : newRow;
  for (TVekStructureObserver* o : FObservers) {
    o->ItemAboutToBeMoved(*this, item, newParent, destination);
  }
  oldParent->FChildren.erase(oldParent->FChildren.begin() + oldRow);
  newParent->FChildren.insert(newParent->FChildren.begin() + newRow, item);
  item->FParent = newParent;
  item->FRow = newRow;
  for (TVekStructureObserver* o : FObservers) o->ItemMoved(*this, item);
}

TdomElement* TVekStructureModel::SwapElement(TVekStructureItem* item, TdomElement* element) {
  TdomElement* old = item->FElement;
  item->FElement = element;
  for (TVekStructureObserver* o : FObservers) o->ItemReplaced(*this, item, old);
  return old;
}

TdomElement* TVekStructureModel::SwapFileDesc(TdomElement* fileDesc) {
  TdomElement* old = FFileDesc;
  FFileDesc = fileDesc;
  FillDisplayPriorityList();
  for (TVekStructureObserver* o : FObservers) o->FileDescReplaced(*this);
  return old;
}

void TVekStructureModel::FillDisplayPriorityList() {
  FDisplayPriorityList.BeginUpdate();
  FDisplayPriorityList.Clear();
  TdomElement* priority = vekChild(vekChild(FFileDesc, u"renderingStmt"), u"displayPriority");
  for (TdomElement* role = vekChild(priority, u"displayRole"); role;
       role = vekNextSibling(role, u"displayRole")) {
    std::u16string uid = vekAttribute(role, u"uid");
    if (!uid.empty()) FDisplayPriorityList.Add(std::move(uid));
  }
  FDisplayPriorityList.EndUpdate();
}

void TVekStructureModel::Clear() {
  FFocused = nullptr;
  std::vector<TVekStructureItem*> stack(FRoot->FChildren.begin(), FRoot->FChildren.end());
  FRoot->FChildren.clear();
  while (!stack.empty()) {
    TVekStructureItem* i = stack.back();
    stack.pop_back();
    for (TVekStructureItem* c : i->FChildren) stack.push_back(c);
    delete i;
  }
  FFileDesc = nullptr;
  // Frees every element the items and the file description held at once.
  FDocument->clearChildren();
  FDisplayPriorityList.Clear();
}

// Loading and writing ----------------------------------------------------

namespace {

// A new vek:item in document holding deep copies of the first caption,
// comment and resource map of source (new empty ones where it has none);
// nothing else of source is kept. The writer spells what it writes of them
// as the document type asks.
TdomElement* MakeItemElement(TdomDocument* document, TdomElement* source) {
  const std::u16string ns(VEK_NAMESPACE);
  TdomElement* item = document->createElementNS(ns, u"vek:item");
  static constexpr std::u16string_view kParts[] = {u"caption", u"comment", u"resourceMap"};
  for (std::u16string_view part : kParts) {
    TdomElement* found = vekChild(source, part);
    TdomNode* child = found ? document->importNode(found, true)
                            : document->createElementNS(ns, u"vek:" + std::u16string(part));
    item->appendChild(child);
  }
  return item;
}

bool IsItemElement(const TdomNode* node) {
  return node->nodeType() == ELEMENT_NODE && node->localName() == u"item" &&
         node->namespaceURI() == VEK_NAMESPACE;
}

constexpr std::u16string_view kItemParts[] = {u"caption", u"comment", u"resourceMap"};

// 0, 1, 2 for a caption, comment or resource map; -1 for any other node.
int PartIndex(const TdomNode* node) {
  if (node->nodeType() != ELEMENT_NODE || node->namespaceURI() != VEK_NAMESPACE) return -1;
  for (int i = 0; i < 3; ++i) {
    if (node->localName() == kItemParts[i]) return i;
  }
  return -1;
}

bool IsChosenPart(const TdomElement* item, const TdomNode* child) {
  const int part = PartIndex(child);
  return part >= 0 && child == vekChild(item, kItemParts[part]);
}

// Makes the detached item element hold its first caption, comment and
// resource map, in that order (new empty ones where it has none), and
// nothing else, as a new element from MakeItemElement would.
void ReshapeItemElement(TdomDocument* document, TdomElement* item) {
  const std::u16string ns(VEK_NAMESPACE);
  TdomElement* parts[3] = {nullptr, nullptr, nullptr};
  while (TdomNode* child = item->firstChild()) {
    item->removeChild(child);
    const int part = PartIndex(child);
    if (part >= 0 && !parts[part]) {
      parts[part] = static_cast<TdomElement*>(child);
    } else {
      document->freeTreeNode(child);
    }
  }
  while (item->hasAttributes()) {
    TdomNamedNodeMap* map = item->attributes();
    item->removeAttributeNode(static_cast<TdomAttr*>(map->item(map->length() - 1)));
  }
  for (std::size_t i = 0; i < 3; ++i) {
    item->appendChild(parts[i]
                          ? parts[i]
                          : document->createElementNS(ns, u"vek:" + std::u16string(kItemParts[i])));
  }
}

}  // namespace

void TVekStructureModel::LoadFromDocument(TdomDocument* document) { Load(document, nullptr); }

void TVekStructureModel::AdoptDocument(TVekOwnedDocument document) {
  if (!document) {
    Load(nullptr, nullptr);
    return;
  }
  TdomDocument* source = document.Document.get();
  Load(source, &document);
}

void TVekStructureModel::Load(TdomDocument* document, TVekOwnedDocument* adopted) {
  const bool wasModified = Modified();
  for (TVekStructureObserver* o : FObservers) o->ModelAboutToBeReset(*this);
  ClearHistory();
  Clear();
  FDone = 0;
  FClean = 0;
  FForcedModified = false;
  if (adopted) {
    // The old document goes with its implementation.
    FDocumentHandle.reset();
    FImpl = std::move(adopted->Impl);
    FDocumentHandle = std::move(adopted->Document);
    FDocument = FDocumentHandle.get();
  }
  if (document) {
    TdomElement* fileDesc = vekFindFileDesc(document);
    // Adopted item elements in reading order, and those whose parts are
    // copied instead: an item nested inside another item's caption, comment
    // or resource map (or inside the file description) is part of that text
    // as well as an item of its own.
    std::vector<std::pair<TVekStructureItem*, TdomElement*>> adoptedItems;
    std::vector<TdomElement*> copiedParts;
    bool copyFileDesc = false;
    // Items are found at any depth: an item becomes a child of the nearest
    // preceding item among its own siblings' list owner, see the walk.
    struct TFrame {
      TdomNode* Next;
      TVekStructureItem* Parent;
      TVekStructureItem* Current;
    };
    std::vector<TFrame> stack = {{document->firstChild(), FRoot, FRoot}};
    while (!stack.empty()) {
      TFrame& frame = stack.back();
      TdomNode* node = frame.Next;
      if (!node) {
        stack.pop_back();
        continue;
      }
      frame.Next = node->nextSibling();
      if (IsItemElement(node)) {
        auto* element = static_cast<TdomElement*>(node);
        TVekStructureItem* item = NewItem(adopted ? nullptr : MakeItemElement(FDocument, element));
        if (adopted) {
          adoptedItems.emplace_back(item, element);
          TdomNode* below = node;
          for (TdomNode* up = node->parentNode(); up; below = up, up = up->parentNode()) {
            if (up == fileDesc) copyFileDesc = true;
            if (IsItemElement(up)) {
              if (IsChosenPart(static_cast<TdomElement*>(up), below))
                copiedParts.push_back(static_cast<TdomElement*>(up));
              break;
            }
          }
        }
        item->FParent = frame.Parent;
        item->FRow = frame.Parent->ChildCount();
        frame.Parent->FChildren.push_back(item);
        frame.Current = item;
      }
      if (TdomNode* child = node->firstChild()) {
        TVekStructureItem* current = frame.Current;
        stack.push_back({child, current, current});
      }
    }
    if (!adopted) {
      if (fileDesc) FFileDesc = static_cast<TdomElement*>(FDocument->importNode(fileDesc, true));
    } else {
      std::sort(copiedParts.begin(), copiedParts.end());
      const auto copied = [&copiedParts](TdomElement* element) {
        return std::binary_search(copiedParts.begin(), copiedParts.end(), element);
      };
      // Copies first, while the nested items are still inside them.
      for (auto& [item, element] : adoptedItems) {
        if (copied(element)) item->FElement = MakeItemElement(FDocument, element);
      }
      if (fileDesc && copyFileDesc) {
        FFileDesc = static_cast<TdomElement*>(FDocument->importNode(fileDesc, true));
      }
      for (auto& [item, element] : adoptedItems) {
        if (TdomNode* parent = element->parentNode()) parent->removeChild(element);
      }
      if (fileDesc && !copyFileDesc) {
        fileDesc->parentNode()->removeChild(fileDesc);
        FFileDesc = fileDesc;
      }
      for (auto& [item, element] : adoptedItems) {
        if (item->FElement) {
          TdomNode* gone = element;
          FDocument->freeTreeNode(gone);
        } else {
          ReshapeItemElement(FDocument, element);
          item->FElement = element;
        }
      }
      // What is left of the read (its head, body, lists and the text
      // between them) is not the model's.
      FDocument->clearChildren();
    }
    FillDisplayPriorityList();
  }
  for (TVekStructureObserver* o : FObservers) o->ModelReset(*this);
  if (wasModified) DoModifiedChanged();
  DoFocusChanged();
}

// The structure reader's events go straight into the serializer's stream
// builder: the text is what a document built from them would serialize to,
// without building that document.
bool TVekStructureModel::WriteXml(TStream* stream, const std::u16string& encodingName) {
  TDomToXmlParser writer;
  writer.SetDOMImpl(FImpl.get());
  TXmlStreamBuilder& builder = writer.StreamBuilder();
  builder.SetEncoding(encodingName);
  TXmlOutputSource output(stream, 65536);
  output.SetNewLine(writer.NewLine());
  builder.SetOutputSource(&output);
  TVekStructureReader reader;
  reader.SetDOMImpl(FImpl.get());
  reader.SetNextHandler(&builder);
  bool ok = false;
  try {
    ok = reader.ReadStructureTree(this);
    output.Flush();
  } catch (const Exception&) {
    ok = false;
  }
  builder.SetOutputSource(nullptr);
  return ok;
}

std::string TVekStructureModel::GetXml() {
  TStringStream stream;
  if (!WriteXml(&stream, u"UTF-8")) return std::string();
  return stream.DataString();
}

std::u16string TVekStructureModel::GetXmlWide() {
  TdomWideStringStream stream;
  // The byte order of wide strings in memory: least significant byte first.
  if (!WriteXml(&stream, u"UTF-16LE")) return std::u16string();
  return stream.DataString();
}

// File description -------------------------------------------------------

std::u16string TVekStructureModel::GetAuthor() const {
  TdomElement* author = vekChild(vekChild(FFileDesc, u"titleStmt"), u"author");
  return author ? author->textContent() : std::u16string();
}

void TVekStructureModel::SetAuthor(const std::u16string& text) {
  TdomElement* author = vekChild(vekChild(FFileDesc, u"titleStmt"), u"author");
  if (!author) return;
  author->clearChildren();
  author->appendChild(FDocument->createTextNode(text));
  for (TVekStructureObserver* o : FObservers) o->FileDescReplaced(*this);
}

// Modified flag and focus --------------------------------------------------

bool TVekStructureModel::Modified() const { return FForcedModified || FDone != FClean; }

void TVekStructureModel::SetModified(bool flag) {
  const bool before = Modified();
  if (flag) {
    FForcedModified = true;
  } else {
    FForcedModified = false;
    FClean = FDone;
  }
  ModifiedMayHaveChanged(before);
}

void TVekStructureModel::ModifiedMayHaveChanged(bool before) {
  if (Modified() != before) DoModifiedChanged();
}

void TVekStructureModel::SetFocusedItem(TVekStructureItem* item) {
  if (item && (item->Model() != this || !item->Attached())) item = nullptr;
  if (item == FFocused) return;
  FFocused = item;
  DoFocusChanged();
}

// Operations --------------------------------------------------------------

bool TVekStructureModel::CanAddItem() const { return FFocused != nullptr; }
bool TVekStructureModel::CanDeleteItem() const { return FFocused && FFocused->Level() >= 1; }
bool TVekStructureModel::CanMoveItemUp() const { return FFocused && FFocused->PreviousSibling(); }
bool TVekStructureModel::CanMoveItemDown() const { return FFocused && FFocused->NextSibling(); }
bool TVekStructureModel::CanIndentItem() const { return FFocused && FFocused->NextSibling(); }
bool TVekStructureModel::CanPullOutItem() const { return FFocused && FFocused->Level() >= 2; }
bool TVekStructureModel::CanEditItem() const { return FFocused != nullptr; }

void TVekStructureModel::AddItem() {
  if (TVekStructureItem* parent = FFocused) {
    const std::u16string ns(VEK_NAMESPACE);
    TdomElement* element = FDocument->createElementNS(ns, u"vek:item");
    element->appendChild(FDocument->createElementNS(ns, u"vek:caption"));
    element->appendChild(FDocument->createElementNS(ns, u"vek:comment"));
    element->appendChild(FDocument->createElementNS(ns, u"vek:resourceMap"));
    TVekStructureItem* item = NewItem(element);
    auto command = std::make_unique<TVekAddItemCommand>(this, parent, item);
    command->FocusBefore = parent;
    command->FocusAfter = item;
    Push(std::move(command));
  }
}

void TVekStructureModel::DeleteItem() {
  if (!CanDeleteItem()) return;
  TVekStructureItem* item = FFocused;
  TVekStructureItem* next = item->PreviousSibling();
  if (!next) next = item->NextSibling();
  auto command = std::make_unique<TVekDeleteItemCommand>(this, item);
  command->FocusBefore = item;
  command->FocusAfter = next;
  Push(std::move(command));
}

void TVekStructureModel::MoveItemUp() {
  if (!CanMoveItemUp()) return;
  TVekStructureItem* item = FFocused;
  Push(std::make_unique<TVekMoveItemCommand>(this, "Move Item Up", item, item->FParent,
                                             item->Row() - 1));
}

void TVekStructureModel::MoveItemDown() {
  if (!CanMoveItemDown()) return;
  TVekStructureItem* item = FFocused;
  Push(std::make_unique<TVekMoveItemCommand>(this, "Move Item Down", item, item->FParent,
                                             item->Row() + 1));
}

void TVekStructureModel::IndentItem() {
  if (!CanIndentItem()) return;
  TVekStructureItem* item = FFocused;
  Push(std::make_unique<TVekMoveItemCommand>(this, "Indent Item", item, item->NextSibling(), 0));
}

void TVekStructureModel::PullOutItem() {
  if (!CanPullOutItem()) return;
  TVekStructureItem* item = FFocused;
  TVekStructureItem* parent = item->FParent;
  Push(std::make_unique<TVekMoveItemCommand>(this, "Pull Out Item", item, parent->FParent,
                                             parent->Row()));
}

void TVekStructureModel::ReplaceItemElement(TVekStructureItem* item, TdomElement* element) {
  if (!item || !element || item->Model() != this || !item->Attached()) return;
  auto command =
      std::make_unique<TVekReplaceItemCommand>(this, item, MakeItemElement(FDocument, element));
  command->FocusBefore = FFocused;
  command->FocusAfter = FFocused;
  Push(std::move(command));
}

void TVekStructureModel::ReplaceFileDesc(TdomElement* fileDesc) {
  if (!fileDesc) return;
  auto command = std::make_unique<TVekReplaceInfoCommand>(
      this, static_cast<TdomElement*>(FDocument->importNode(fileDesc, true)));
  command->FocusBefore = FFocused;
  command->FocusAfter = FFocused;
  Push(std::move(command));
}

// History -----------------------------------------------------------------

void TVekStructureModel::Push(std::unique_ptr<TVekStructureCommand> command) {
  const bool before = Modified();
  // A new edit drops what could be redone; the saved state may go with it.
  while (static_cast<int>(FCommands.size()) > FDone) FCommands.pop_back();
  if (FClean > FDone) FClean = -1;
  if (!command->FocusBefore && !command->FocusAfter) {
    command->FocusBefore = command->FocusAfter = FFocused;
  }
  command->Redo();
  FCommands.push_back(std::move(command));
  ++FDone;
  SetFocusedItem(FCommands.back()->FocusAfter);
  ModifiedMayHaveChanged(before);
  HistoryChanged();
}

void TVekStructureModel::HistoryChanged() {
  for (TVekStructureObserver* o : FObservers) o->HistoryChanged(*this);
}

bool TVekStructureModel::CanUndo() const { return FDone > 0; }
bool TVekStructureModel::CanRedo() const { return FDone < static_cast<int>(FCommands.size()); }

void TVekStructureModel::Undo() {
  if (!CanUndo()) return;
  const bool before = Modified();
  TVekStructureCommand* command = FCommands[static_cast<std::size_t>(--FDone)].get();
  command->Undo();
  SetFocusedItem(command->FocusBefore);
  ModifiedMayHaveChanged(before);
  HistoryChanged();
}

void TVekStructureModel::Redo() {
  if (!CanRedo()) return;
  const bool before = Modified();
  TVekStructureCommand* command = FCommands[static_cast<std::size_t>(FDone++)].get();
  command->Redo();
  SetFocusedItem(command->FocusAfter);
  ModifiedMayHaveChanged(before);
  HistoryChanged();
}

std::string TVekStructureModel::UndoText() const {
  return CanUndo() ? FCommands[static_cast<std::size_t>(FDone - 1)]->Text() : "";
}

std::string TVekStructureModel::RedoText() const {
  return CanRedo() ? FCommands[static_cast<std::size_t>(FDone)]->Text() : "";
}

void TVekStructureModel::ClearHistory() {
  const bool modified = Modified();
  // Last first: a later command may own what an earlier one refers to.
  while (!FCommands.empty()) FCommands.pop_back();
  FDone = 0;
  FClean = modified ? -1 : 0;
  HistoryChanged();
}

// Observers and events ------------------------------------------------------

void TVekStructureModel::AddObserver(TVekStructureObserver* observer) {
  if (observer && std::find(FObservers.begin(), FObservers.end(), observer) == FObservers.end()) {
    FObservers.push_back(observer);
  }
}

void TVekStructureModel::RemoveObserver(TVekStructureObserver* observer) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), observer), FObservers.end());
}

void TVekStructureModel::DoFocusChanged() {
  for (TVekStructureObserver* o : FObservers) o->FocusChanged(*this);
}

void TVekStructureModel::DoModifiedChanged() {
  for (TVekStructureObserver* o : FObservers) o->ModifiedChanged(*this);
}

// Building, walking and freeing large object-model trees. Items processed
// are element nodes; memory per element counts every heap byte the document
// holds after building (arena pages and interned names included), measured
// through the global allocation hook of heap_counter.cpp.

#include <benchmark/benchmark.h>

#include "bench/heap_counter.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/node_list.h"

namespace {

constexpr int kElements = 1000000;

// One root with n children, each holding one attribute and one text node in
// every tenth element, like the items of a large table of contents.
TdomDocument* buildWide(TDomImplementation& impl, int n) {
  TdomDocument* doc = impl.createDocument(u"root", nullptr);
  TdomElement* root = doc->documentElement();
  for (int i = 1; i < n; ++i) {
    TdomElement* e = doc->createElement(u"item");
    root->appendChild(e);
    if (i % 10 == 0) {
      e->setAttribute(u"id", u"x");
      e->appendChild(doc->createTextNode(u"caption"));
    }
  }
  return doc;
}

// n elements as a chain of nested levels of the given depth, side by side.
TdomDocument* buildDeep(TDomImplementation& impl, int n, int depth) {
  TdomDocument* doc = impl.createDocument(u"root", nullptr);
  TdomElement* root = doc->documentElement();
  int made = 1;
  while (made < n) {
    TdomNode* parent = root;
    for (int d = 0; d < depth && made < n; ++d, ++made) {
      TdomElement* e = doc->createElement(u"level");
      parent->appendChild(e);
      parent = e;
    }
  }
  return doc;
}

// Visits every element in document order with the navigation operations.
long long walkElements(TdomElement* root) {
  long long count = 0;
  TdomElement* e = root;
  while (e) {
    ++count;
    if (TdomElement* child = e->firstElementChild()) {
      e = child;
      continue;
    }
    while (e != root && !e->nextElementSibling()) e = e->parentElement();
    e = e == root ? nullptr : e->nextElementSibling();
  }
  return count;
}

void BM_BuildAndFree(benchmark::State& state, bool deep) {
  double bytesPerElement = 0;
  for (auto _ : state) {
    TDomImplementation impl;
    const long long before = LiveHeapBytes();
    TdomDocument* doc = deep ? buildDeep(impl, kElements, 1000) : buildWide(impl, kElements);
    bytesPerElement = static_cast<double>(LiveHeapBytes() - before) / kElements;
    impl.freeDocument(doc);
    benchmark::DoNotOptimize(doc);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
  state.counters["bytes_per_element"] = bytesPerElement;
}
BENCHMARK_CAPTURE(BM_BuildAndFree, wide, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildAndFree, deep, true)->Unit(benchmark::kMillisecond);

// One chain of a million levels, built detached in a document that has not
// been changed yet and then attached: every step must stay constant time.
void BM_BuildChain(benchmark::State& state) {
  for (auto _ : state) {
    TDomImplementation impl;
    TdomDocument* doc = impl.createEmptyDocument(u"");
    TdomElement* top = doc->createElement(u"root");
    TdomNode* parent = top;
    for (int i = 1; i < kElements; ++i) parent = parent->appendChild(doc->createElement(u"level"));
    doc->appendChild(top);
    benchmark::DoNotOptimize(walkElements(top));
    impl.freeDocument(doc);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_BuildChain)->Unit(benchmark::kMillisecond);

void BM_Free(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TDomImplementation impl;
    TdomDocument* doc = buildWide(impl, kElements);
    state.ResumeTiming();
    impl.freeDocument(doc);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_Free)->Unit(benchmark::kMillisecond);

void BM_Walk(benchmark::State& state, bool deep) {
  TDomImplementation impl;
  TdomDocument* doc = deep ? buildDeep(impl, kElements, 1000) : buildWide(impl, kElements);
  for (auto _ : state) benchmark::DoNotOptimize(walkElements(doc->documentElement()));
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK_CAPTURE(BM_Walk, wide, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Walk, deep, true)->Unit(benchmark::kMillisecond);

// The cost per child of stepping through one parent's children: it must
// not grow with the number of children.
void BM_ChildSteps(benchmark::State& state, int how) {
  const int n = static_cast<int>(state.range(0));
  TDomImplementation impl;
  TdomDocument* doc = impl.createDocument(u"root", nullptr);
  TdomElement* root = doc->documentElement();
  for (int i = 0; i < n; ++i)
    root->appendChild(i % 2 ? doc->createElementNS(u"urn:v", u"v:item")
                            : doc->createElement(u"other"));
  for (auto _ : state) {
    long long count = 0;
    if (how == 0) {
      for (TdomNode* c = root->firstChild(); c; c = c->nextSibling()) ++count;
    } else if (how == 1) {
      for (TdomNode* c = root->lastChild(); c; c = c->previousSibling()) ++count;
    } else if (how == 2) {
      TdomNodeList* children = root->childNodes();
      for (int i = 0; i < children->length(); ++i) count += children->item(i) != nullptr;
    } else {
      for (TdomElement* e = root->firstElementChildNS(u"urn:v", u"item"); e;
           e = e->nextElementSiblingNS(u"urn:v", u"item"))
        ++count;
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_ChildSteps, nextSibling, 0)->Arg(100)->Arg(100000);
BENCHMARK_CAPTURE(BM_ChildSteps, previousSibling, 1)->Arg(100)->Arg(100000);
BENCHMARK_CAPTURE(BM_ChildSteps, childNodesItem, 2)->Arg(100)->Arg(100000);
BENCHMARK_CAPTURE(BM_ChildSteps, elementSiblingNS, 3)->Arg(100)->Arg(100000);

// A sequential loop over a live element list of the whole document.
void BM_ElementList(benchmark::State& state) {
  TDomImplementation impl;
  TdomDocument* doc = buildWide(impl, 100000);
  TdomElementsNodeList* items = doc->getElementsByTagName(u"item");
  for (auto _ : state) {
    long long count = 0;
    for (int i = 0; i < items->length(); ++i) count += items->item(i) != nullptr;
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ElementList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

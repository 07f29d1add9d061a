// The XPath subset on a generated 5 MB edition: a citation level as the
// TEI reader evaluates it, beside one plain walk over the same document
// (the bound a level must keep). Items processed are the passages found,
// or the nodes visited by the walk.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/xpath/xpath.h"

namespace {

constexpr int kBooks = 10;
constexpr int kChapters = 75;
constexpr int kSections = 10;

// Books of chapters of sections, each section a paragraph of prose with
// some markup and a short passage of verse, about 5 MB in all.
std::string Edition() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
      "<teiHeader/><text><body><div type=\"edition\" xml:lang=\"lat\">\n";
  const std::string prose =
      "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam Aquitani, "
      "tertiam qui ipsorum lingua Celtae, <name>nostra</name> Galli appellantur. Hi omnes lingua, "
      "institutis, legibus inter se differunt. Gallos ab Aquitanis Garumna flumen, a Belgis "
      "Matrona et Sequana dividit. Horum omnium fortissimi sunt Belgae, propterea quod a cultu "
      "atque humanitate provinciae longissime absunt, <hi rend=\"italic\">minimeque</hi> ad eos "
      "mercatores saepe commeant atque ea quae ad effeminandos animos pertinent important.";
  for (int b = 1; b <= kBooks; ++b) {
    text += "<div type=\"textpart\" subtype=\"book\" n=\"" + std::to_string(b) +
            "\"><head>Liber</head>\n";
    for (int c = 1; c <= kChapters; ++c) {
      text += "<div type=\"textpart\" subtype=\"chapter\" n=\"" + std::to_string(c) + "\">\n";
      for (int s = 1; s <= kSections; ++s) {
        text += "<div type=\"textpart\" subtype=\"section\" n=\"" + std::to_string(s) + "\"><p>" +
                prose + "<pb n=\"" + std::to_string(s) + "\"/></p><lg><l n=\"" +
                std::to_string(2 * s - 1) + "\">Arma virumque cano</l><l n=\"" +
                std::to_string(2 * s) + "\">Troiae qui primus ab oris</l></lg></div>\n";
      }
      text += "</div>\n";
    }
    text += "</div>\n";
  }
  return text + "</div></body></text></TEI>\n";
}

struct TEdition {
  TDomImplementation Impl;
  TdomDocumentHandle Document;
  std::size_t Bytes = 0;
  TEdition() {
    const std::string text = Edition();
    Bytes = text.size();
    TdomReadResult read = domNamespaceReadBytes(Impl, text, u"file:///edition.xml");
    if (!read.Ok()) throw std::runtime_error("the generated edition is not well-formed");
    Document = std::move(read.Document);
  }
};

TEdition& Shared() {
  static TEdition edition;
  return edition;
}

TXmlXPathExpression Compiled(const std::u16string& text) {
  TXmlXPathCompiled c =
      TXmlXPathExpression::Compile(text, nullptr, {{u"tei", u"http://www.tei-c.org/ns/1.0"}});
  if (!c.Ok()) throw std::runtime_error("the expression does not compile");
  return std::move(c.Expression);
}

// Every node once, in document order, as any caller could walk it.
void BM_PlainWalk(benchmark::State& state) {
  TdomNode* root = Shared().Document.get();
  std::int64_t visited = 0;
  for (auto _ : state) {
    std::int64_t elements = 0;
    const TdomNode* n = root;
    while (n) {
      if (n->nodeType() == ELEMENT_NODE) ++elements;
      if (n->firstChild()) {
        n = n->firstChild();
        continue;
      }
      while (n && !n->nextSibling()) n = n->parentNode();
      if (n) n = n->nextSibling();
    }
    benchmark::DoNotOptimize(elements);
    visited += elements;
  }
  state.SetItemsProcessed(visited);
  state.counters["document_bytes"] = static_cast<double>(Shared().Bytes);
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);

// The same walk through the object model's node iterator, for reference: a
// caller that walks with it pays this, but the bound stays the plain walk.
void BM_IteratorWalk(benchmark::State& state) {
  TdomDocument* doc = Shared().Document.get();
  std::int64_t visited = 0;
  for (auto _ : state) {
    std::int64_t elements = 0;
    TdomNodeIterator* it = doc->createNodeIterator(doc, SHOW_ALL, nullptr, false);
    for (TdomNode* n = it->nextNode(); n; n = it->nextNode())
      if (n->nodeType() == ELEMENT_NODE) ++elements;
    it->detach();
    doc->freeDetachedIterators();
    benchmark::DoNotOptimize(elements);
    visited += elements;
  }
  state.SetItemsProcessed(visited);
}
BENCHMARK(BM_IteratorWalk)->Unit(benchmark::kMillisecond);

const std::u16string kLevels = u"/tei:TEI/tei:text/tei:body/tei:div/tei:div";

// The section level in one evaluation.
void BM_SectionLevelAtOnce(benchmark::State& state) {
  const TXmlXPathExpression e = Compiled(kLevels + u"[@n]/tei:div[@n]/tei:div[@n]");
  std::int64_t found = 0;
  for (auto _ : state) {
    auto nodes = e.Evaluate(Shared().Document.get());
    found += static_cast<std::int64_t>(nodes.size());
  }
  state.SetItemsProcessed(found);
}
BENCHMARK(BM_SectionLevelAtOnce)->Unit(benchmark::kMillisecond);

// The section level as the reader finds it: one evaluation per chapter,
// the chapter's reference in the variables.
void BM_SectionLevelByChapter(benchmark::State& state) {
  const TXmlXPathExpression e = Compiled(kLevels + u"[@n=$level1]/tei:div[@n=$level2]/tei:div[@n]");
  TXmlXPathVariables variables{{u"level1", {}}, {u"level2", {}}};
  std::int64_t found = 0;
  for (auto _ : state) {
    for (int b = 1; b <= kBooks; ++b)
      for (int c = 1; c <= kChapters; ++c) {
        variables[0].second.clear();
        for (char ch : std::to_string(b)) variables[0].second += static_cast<char16_t>(ch);
        variables[1].second.clear();
        for (char ch : std::to_string(c)) variables[1].second += static_cast<char16_t>(ch);
        found += static_cast<std::int64_t>(e.Evaluate(Shared().Document.get(), variables).size());
      }
  }
  state.SetItemsProcessed(found);
}
BENCHMARK(BM_SectionLevelByChapter)->Unit(benchmark::kMillisecond);

// Lines anywhere below a book, one evaluation per book.
void BM_LineLevelByBook(benchmark::State& state) {
  const TXmlXPathExpression e = Compiled(kLevels + u"[@n=$level1]//tei:l[@n]");
  TXmlXPathVariables variables{{u"level1", {}}};
  std::int64_t found = 0;
  for (auto _ : state) {
    for (int b = 1; b <= kBooks; ++b) {
      variables[0].second.clear();
      for (char ch : std::to_string(b)) variables[0].second += static_cast<char16_t>(ch);
      found += static_cast<std::int64_t>(e.Evaluate(Shared().Document.get(), variables).size());
    }
  }
  state.SetItemsProcessed(found);
}
BENCHMARK(BM_LineLevelByBook)->Unit(benchmark::kMillisecond);

// Lines anywhere below any book, in one evaluation.
void BM_LineLevelAtOnce(benchmark::State& state) {
  const TXmlXPathExpression e = Compiled(kLevels + u"[@n]//tei:l[@n]");
  std::int64_t found = 0;
  for (auto _ : state)
    found += static_cast<std::int64_t>(e.Evaluate(Shared().Document.get()).size());
  state.SetItemsProcessed(found);
}
BENCHMARK(BM_LineLevelAtOnce)->Unit(benchmark::kMillisecond);

// The line level as the reader takes it today: one evaluation, then for
// each line the book that holds it (a lookup among the level above's
// passages, climbing from the line) and its @n as a string.
void BM_LineLevelAsRead(benchmark::State& state) {
  const TXmlXPathExpression books = Compiled(kLevels + u"[@n]");
  const TXmlXPathExpression lines = Compiled(kLevels + u"[@n]//tei:l[@n]");
  std::int64_t found = 0;
  for (auto _ : state) {
    std::unordered_map<const TdomNode*, std::size_t> above;
    for (TdomNode* b : books.Evaluate(Shared().Document.get())) above.emplace(b, above.size());
    std::size_t characters = 0;
    for (TdomNode* n : lines.Evaluate(Shared().Document.get())) {
      auto holder = above.end();
      for (const TdomNode* a = n->parentNode(); a && holder == above.end(); a = a->parentNode())
        holder = above.find(a);
      const std::u16string piece(
          static_cast<TdomElement*>(n)->getAttributeNodeNS(u"", u"n")->nodeValueView());
      characters += piece.size() + holder->second;
      ++found;
    }
    benchmark::DoNotOptimize(characters);
  }
  state.SetItemsProcessed(found);
}
BENCHMARK(BM_LineLevelAsRead)->Unit(benchmark::kMillisecond);

// The same level through the call that gives each line with its book and
// its @n: one lookup per line for the passage above.
void BM_LineLevelInOneCall(benchmark::State& state) {
  const TXmlXPathExpression books = Compiled(kLevels + u"[@n]");
  const TXmlXPathExpression lines = Compiled(kLevels + u"[@n]//tei:l[@n]");
  std::int64_t found = 0;
  for (auto _ : state) {
    std::unordered_map<const TdomNode*, std::size_t> above;
    for (TdomNode* b : books.Evaluate(Shared().Document.get())) above.emplace(b, above.size());
    std::size_t characters = 0;
    for (const TXmlXPathLevelNode& n :
         lines.EvaluateLevel(Shared().Document.get(), books.Steps(), u"", u"n")) {
      characters += n.Value.size() + above.find(n.Holder)->second;
      ++found;
    }
    benchmark::DoNotOptimize(characters);
  }
  state.SetItemsProcessed(found);
}
BENCHMARK(BM_LineLevelInOneCall)->Unit(benchmark::kMillisecond);

// The whole document searched for one kind of element.
void BM_AllLines(benchmark::State& state) {
  const TXmlXPathExpression e = Compiled(u"//tei:l[@n]");
  std::int64_t found = 0;
  for (auto _ : state)
    found += static_cast<std::int64_t>(e.Evaluate(Shared().Document.get()).size());
  state.SetItemsProcessed(found);
}
BENCHMARK(BM_AllLines)->Unit(benchmark::kMillisecond);

// A name no node of the document carries: answered without a walk.
void BM_AbsentName(benchmark::State& state) {
  const TXmlXPathExpression e = Compiled(u"//tei:gap[@n]");
  std::int64_t found = 0;
  for (auto _ : state)
    found += static_cast<std::int64_t>(e.Evaluate(Shared().Document.get()).size());
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_AbsentName)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Character data: slicing and editing by UTF-16 offsets, splitting text,
// processing instructions and the change notification of the data setter.

#include "dom_fixture.h"
#include "stub_schema.h"

namespace {

using CharacterDataTest = DomTest;

TEST_F(CharacterDataTest, SubstringClipsTheCountAndChecksTheOffset) {
  TdomText* t = text(u"abcdef");
  EXPECT_EQ(t->substringData(2, 100), u"cdef");
  EXPECT_EQ(t->substringData(6, 1), u"");
  EXPECT_EQ(t->substringData(0, 0), u"");
  for (auto [offset, count] : {std::pair{7, 1}, {-1, 1}, {0, -1}}) {
    try {
      t->substringData(offset, count);
      ADD_FAILURE() << offset << "," << count;
    } catch (const EIndex_Size_Err& e) {
      EXPECT_STREQ(e.what(), "Index size error.");
    }
  }
  EXPECT_EQ(t->length(), 6);
}

TEST_F(CharacterDataTest, EditsGoThroughTheDataSetter) {
  struct Case {
    std::function<void(TdomCharacterData*)> edit;
    std::u16string result;
  };
  const Case cases[] = {
      {[](TdomCharacterData* c) { c->insertData(0, u"x"); }, u"xabc"},
      {[](TdomCharacterData* c) { c->insertData(3, u"x"); }, u"abcx"},
      {[](TdomCharacterData* c) { c->deleteData(1, 1); }, u"ac"},
      {[](TdomCharacterData* c) { c->deleteData(1, 99); }, u"a"},
      {[](TdomCharacterData* c) { c->replaceData(1, 1, u"XY"); }, u"aXYc"},
      {[](TdomCharacterData* c) { c->appendData(u"d"); }, u"abcd"},
  };
  int notified = 0;
  impl.OnCharacterDataModified = [&](TDomImplementation*, TdomDocument*, TdomNode*) { ++notified; };
  for (const Case& c : cases) {
    auto* node = static_cast<TdomCharacterData*>(root->appendChild(text(u"abc")));
    c.edit(node);
    EXPECT_EQ(node->data(), c.result);
  }
  EXPECT_EQ(notified, 6);
  TdomCharacterData* node = static_cast<TdomCharacterData*>(root->firstChild());
  EXPECT_THROW(node->insertData(99, u"x"), EIndex_Size_Err);
  EXPECT_THROW(node->deleteData(-1, 1), EIndex_Size_Err);
  // Setting nodeValue directly stores without notifying.
  node->setNodeValue(u"quiet");
  EXPECT_EQ(notified, 6);
  EXPECT_EQ(node->data(), u"quiet");
}

TEST_F(CharacterDataTest, SplitTextInsertsTheRestAfterTheNode) {
  TdomText* t = static_cast<TdomText*>(root->appendChild(text(u"abcdef")));
  root->appendChild(el(u"after"));
  TdomText* rest = t->splitText(3);
  EXPECT_EQ(xmlOf(root), "<root>abcdef<after/></root>");
  EXPECT_EQ(t->data(), u"abc");
  EXPECT_EQ(t->nextSibling(), rest);
  EXPECT_EQ(rest->data(), u"def");
  EXPECT_THROW(t->splitText(4), EIndex_Size_Err);
  EXPECT_THROW(t->splitText(-1), EIndex_Size_Err);

  TdomCDATASection* cdata = doc->createCDATASection(u"xy");
  TdomText* tail = cdata->splitText(1);
  EXPECT_EQ(tail->nodeType(), TEXT_NODE);
  EXPECT_EQ(tail->parentNode(), nullptr);
  EXPECT_EQ(cdata->data(), u"x");
}

TEST_F(CharacterDataTest, NodeKindsNameThemselves) {
  EXPECT_EQ(text(u"x")->nodeName(), u"#text");
  EXPECT_EQ(doc->createCDATASection(u"x")->nodeName(), u"#cdata-section");
  EXPECT_EQ(doc->createComment(u"x")->nodeName(), u"#comment");
  EXPECT_EQ(doc->createComment(u"x")->nodeType(), COMMENT_NODE);
  EXPECT_EQ(doc->createDocumentFragment()->nodeName(), u"#document-fragment");
  EXPECT_EQ(doc->nodeName(), u"#document");
  EXPECT_EQ(root->nodeValue(), u"");
  root->setNodeValue(u"ignored");
  EXPECT_EQ(root->nodeValue(), u"");
}

TEST_F(CharacterDataTest, ProcessingInstructionsCheckTheirTarget) {
  TdomProcessingInstruction* pi = doc->createProcessingInstruction(u"style", u"a=1");
  EXPECT_EQ(pi->target(), u"style");
  EXPECT_EQ(pi->nodeName(), u"style");
  EXPECT_EQ(pi->nodeValue(), u"a=1");
  root->appendChild(pi);
  int notified = 0;
  impl.OnCharacterDataModified = [&](TDomImplementation*, TdomDocument*, TdomNode* n) {
    EXPECT_EQ(n, pi);
    ++notified;
  };
  pi->setData(u"b=2");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(pi->data(), u"b=2");
  for (auto bad : {u"xml", u"XmL", u"1x", u""})
    EXPECT_THROW(doc->createProcessingInstruction(bad, u""), EInvalid_Character_Err) << u8(bad);
  pi->setReadOnly(true);
  EXPECT_THROW(pi->setData(u"x"), ENo_Modification_Allowed_Err);
}

TEST_F(CharacterDataTest, WhitespaceInElementContentAsksTheDeclarations) {
  TStubSchema::installIn(*doc).ElementContent = {u"list"};
  TdomElement* list = add(root, u"list");
  TdomText* blank = static_cast<TdomText*>(list->appendChild(text(u" \n\t")));
  TdomText* word = static_cast<TdomText*>(list->appendChild(text(u" x ")));
  TdomText* inMixed = static_cast<TdomText*>(root->appendChild(text(u" ")));
  TdomEntityReference* ref = doc->createEntityReference(u"e");
  list->appendChild(ref);
  ref->setReadOnly(false);
  TdomText* inRef = static_cast<TdomText*>(ref->appendChild(text(u"")));
  EXPECT_TRUE(blank->isWhitespaceInElementContent());
  EXPECT_TRUE(inRef->isWhitespaceInElementContent());
  EXPECT_FALSE(word->isWhitespaceInElementContent());
  EXPECT_FALSE(inMixed->isWhitespaceInElementContent());
  EXPECT_FALSE(text(u" ")->isWhitespaceInElementContent());
}

}  // namespace

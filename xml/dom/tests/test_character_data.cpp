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

// Texts the document keeps for its nodes: indentation shares one run, the
// rest stands in the document's arena, and the text the last node got grows
// there. Whatever way a text is kept, every node answers its own data and
// an edit of one never shows in another.
TEST_F(CharacterDataTest, StoredTextsStayTheirOwnThroughEdits) {
  const std::u16string samples[] = {u"",
                                    u"\n",
                                    u"\n    ",
                                    u"\n\n\t\t",
                                    u"    ",
                                    u"\n \t\n",
                                    u"\r\n  ",
                                    u" x ",
                                    u"plain",
                                    u"\n\n\n\n\n\n\n\n\n  ",
                                    std::u16string(2000, u' ')};
  for (const std::u16string& sample : samples) {
    SCOPED_TRACE(std::string(sample.begin(), sample.end()));
    const bool white = sample.find_first_not_of(u" \t\r\n") == std::u16string::npos;
    TdomText* a = text(sample);
    TdomText* b = text(sample);
    EXPECT_EQ(a->data(), sample);
    EXPECT_EQ(a->dataView(), sample);
    EXPECT_EQ(a->dataIsWhiteSpace(), white);
    EXPECT_EQ(a->length(), static_cast<int>(sample.size()));
    // A reference to the value follows the node's edits, as a string does.
    const std::u16string& value = a->nodeValue();
    a->appendData(u"x");
    EXPECT_EQ(value, sample + u"x");
    EXPECT_FALSE(a->dataIsWhiteSpace());
    a->insertData(0, u" ");
    EXPECT_EQ(a->dataView(), u" " + sample + u"x");
    EXPECT_EQ(b->data(), sample);
    EXPECT_EQ(b->dataIsWhiteSpace(), white);
    b->appendData(u" ");
    EXPECT_EQ(b->dataIsWhiteSpace(), white);
    EXPECT_EQ(text(sample)->dataView(), sample);
  }
  // The last text grows in place; an earlier one, and comments and
  // attributes made in between, keep theirs.
  TdomText* first = text(u"one");
  TdomText* last = text(u"two");
  last->appendData(u" & three");
  first->appendData(u"!");
  TdomComment* comment = doc->createComment(u"note");
  last->appendData(u" four");
  root->setAttribute(u"k", u"v");
  last->appendData(u"\n");
  EXPECT_EQ(first->data(), u"one!");
  EXPECT_EQ(last->data(), u"two & three four\n");
  EXPECT_EQ(comment->data(), u"note");
  EXPECT_EQ(root->getAttribute(u"k"), u"v");
  TdomText* rest = last->splitText(4);
  EXPECT_EQ(last->dataView(), u"two ");
  EXPECT_EQ(rest->dataView(), u"& three four\n");
  EXPECT_EQ(rest->substringData(2, 5), u"three");
  last->setData(u"\n  ");
  EXPECT_TRUE(last->dataIsWhiteSpace());
  EXPECT_EQ(last->nodeValueView(), u"\n  ");
}

}  // namespace

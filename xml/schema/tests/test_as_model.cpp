// The schema model's own operations: collections, declaring, content-model
// ownership rules, entity reference tests and attribute defaults.

#include <gtest/gtest.h>

#include "xml/core/internal/error_codes.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/schema/as_model.h"

namespace {

class ASModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document = impl.createDocument(u"r", nullptr);
    model = impl.createASModel();
    document->asModels()->appendASModel(model);
  }

  TdomASEntityDecl* Entity(const std::u16string& name, const std::u16string& text) {
    TdomASEntityDecl* decl = nullptr;
    model->declareEntity(name, text, u"", u"", u"", decl);
    return decl;
  }

  TDomImplementation impl;
  TdomDocument* document = nullptr;
  TdomASModel* model = nullptr;
};

TEST_F(ASModelTest, CollectionRefusesForeignAndRepeatedModels) {
  TdomASModelCollection& models = *document->asModels();
  EXPECT_THROW(models.appendASModel(model), EInuse_Err);
  TDomImplementation other;
  TdomASModel* foreign = other.createASModel();
  EXPECT_THROW(models.appendASModel(foreign), EWrong_DOM_Implementation_Err);
  EXPECT_THROW(models.appendASModel(nullptr), ENot_Supported_Err);
  ASSERT_EQ(model->usedBy().size(), 1u);
  models.clear();
  EXPECT_TRUE(model->usedBy().empty());
  EXPECT_EQ(models.length(), 0);
}

TEST_F(ASModelTest, FirstModelAnswersLookups) {
  TdomASModel* second = impl.createASModel();
  document->asModels()->appendASModel(second);
  TdomASElementDecl* decl = nullptr;
  model->declareElement(u"a", AS_EMPTY_CONTENTTYPE, decl);
  second->declareElement(u"a", AS_ANY_CONTENTTYPE, decl);
  second->declareElement(u"b", AS_ANY_CONTENTTYPE, decl);
  EXPECT_EQ(document->asModels()->findElementDecl(u"a")->contentType(), AS_EMPTY_CONTENTTYPE);
  EXPECT_EQ(document->asModels()->findElementDecl(u"b")->ownerASModel(), second);
  EXPECT_EQ(document->asModels()->findElementDecl(u"c"), nullptr);
}

TEST_F(ASModelTest, DeclaringTwiceKeepsTheFirst) {
  TdomASElementDecl* decl = nullptr;
  EXPECT_TRUE(model->declareElement(u"a", AS_UNDECLARED_CONTENTTYPE, decl));
  EXPECT_TRUE(model->declareElement(u"a", AS_EMPTY_CONTENTTYPE, decl));
  EXPECT_FALSE(model->declareElement(u"a", AS_ANY_CONTENTTYPE, decl));
  EXPECT_EQ(decl->contentType(), AS_EMPTY_CONTENTTYPE);
  EXPECT_THROW(decl->setContentType(AS_ANY_CONTENTTYPE), ENo_Modification_Allowed_Err);
  EXPECT_THROW(model->declareElement(u"1a", AS_ANY_CONTENTTYPE, decl), EInvalid_Character_Err);
  TdomASNotationDecl* notation = nullptr;
  EXPECT_TRUE(model->declareNotation(u"n", u"", u"n.exe", notation));
  EXPECT_FALSE(model->declareNotation(u"n", u"", u"", notation));
  EXPECT_THROW(model->declareNotation(u"m", u"bad{", u"", notation), EInvalid_Character_Err);
  EXPECT_TRUE(model->removeElementDecl(u"a"));
  EXPECT_FALSE(model->removeElementDecl(u"a"));
}

TEST_F(ASModelTest, ContentModelOwnershipRules) {
  TdomASElementDecl* decl = nullptr;
  model->declareElement(u"a", AS_ELEMENT_CONTENTTYPE, decl);
  TdomASContentModel* seq = decl->createContentModel(u"", ctSequence);
  TdomASContentModel* b = decl->createContentModel(u"b", ctElementName);
  EXPECT_THROW(decl->setContentModel(b), ENot_Supported_Err);
  seq->appendSubModel(b);
  EXPECT_THROW(seq->appendSubModel(b), EInuse_Err);
  EXPECT_EQ(decl->setContentModel(seq), nullptr);
  EXPECT_EQ(decl->setContentModel(seq), seq);  // the same root changes nothing
  EXPECT_THROW(decl->freeContentModel(seq), EInuse_Err);

  TdomASElementDecl* other = nullptr;
  model->declareElement(u"o", AS_ELEMENT_CONTENTTYPE, other);
  TdomASContentModel* foreign = other->createContentModel(u"", ctChoice);
  EXPECT_THROW(decl->setContentModel(foreign), EAS_Wrong_Element_Decl_Err);
  // Held by two declarations, it would be freed twice.
  EXPECT_THROW(seq->appendSubModel(foreign), EAS_Wrong_Element_Decl_Err);
  EXPECT_THROW(decl->freeContentModel(foreign), EAS_Wrong_Element_Decl_Err);
  EXPECT_EQ(other->contentModels().count(), 1);

  TdomASContentModel* stray = decl->createContentModel(u"c", ctElementName);
  EXPECT_THROW(seq->removeSubModel(stray), ENot_Found_Err);
  EXPECT_EQ(decl->setContentModel(nullptr), seq);
  EXPECT_FALSE(seq->inUse());
  decl->freeContentModel(seq);  // frees b with it
  EXPECT_EQ(seq, nullptr);
  EXPECT_EQ(decl->contentModels().count(), 1);  // stray is left
}

TEST_F(ASModelTest, ComplexDeterminismIsDecidedAtCompile) {
  TdomASElementDecl* decl = nullptr;
  model->declareElement(u"a", AS_ELEMENT_CONTENTTYPE, decl);
  TdomASContentModel* choice = decl->createContentModel(u"", ctChoice);
  TdomASContentModel* x1 = decl->createContentModel(u"x", ctElementName);
  TdomASContentModel* x2 = decl->createContentModel(u"x", ctElementName);
  choice->appendSubModel(x1);
  decl->setContentModel(choice);
  EXPECT_TRUE(decl->matcher().deterministic());
  choice->appendSubModel(x2);  // a change is seen by the next compile
  EXPECT_FALSE(decl->matcher().deterministic());
}

TEST_F(ASModelTest, EntityReferenceTests) {
  TdomASEntityDecl* a = Entity(u"a", u"x&b;");
  TdomASEntityDecl* b = Entity(u"b", u"&a;");
  TdomASEntityDecl* c = Entity(u"c", u"<e/>&lt;");
  TdomASEntityDecl* d = Entity(u"d", u"&nope;");
  TdomASModelCollection& models = *document->asModels();
  EXPECT_TRUE(models.refersToCircularEntity(a, false));
  EXPECT_TRUE(models.refersToCircularEntity(b, false));
  EXPECT_FALSE(models.refersToCircularEntity(c, false));
  EXPECT_TRUE(models.refersToMarkupInEntity(c, false));
  EXPECT_FALSE(models.refersToExternalEntity(a, false));
  EXPECT_FALSE(models.refersToUnparsedEntity(d, true));
  EXPECT_THROW(models.refersToUnparsedEntity(d, false), EConvertError);
  EXPECT_THROW(models.refersToCircularEntity(nullptr, false), ENot_Supported_Err);
  EXPECT_THROW(models.getReplacementText(u"a"), EInvalid_Access_Err);
  EXPECT_THROW(models.getReplacementText(u"zz"), ENot_Found_Err);
  Entity(u"inner", u"y");
  Entity(u"outer", u"[&inner;&#33;&amp;]");
  EXPECT_EQ(models.getReplacementText(u"outer"), u"[y!&]");
}

TEST_F(ASModelTest, NormalizingAttributeDefaults) {
  Entity(u"ok", u"v");
  Entity(u"tag", u"<b/>");
  TdomASEntityDecl* ext = nullptr;
  model->declareEntity(u"ext", u"", u"", u"e.xml", u"", ext);
  TdomASElementDecl* decl = nullptr;
  model->declareElement(u"a", AS_EMPTY_CONTENTTYPE, decl);
  TdomASAttributeDecl* attr = nullptr;
  decl->declareAttribute(u"x", attr);
  struct Case {
    const char16_t* raw;
    const char16_t* value;
    int code;
  } cases[] = {{u"a\tb&ok;&#65;&amp;", u"a bvA&", 0},
               {u"&nope;", u"", ecInvalidAttributeDeclaration},
               {u"&ext;", u"", ecAttributeValueRefersToExternalEntity},
               {u"&tag;", u"", ecLessThanInAttributeEntity},
               {u"a&b", u"", ecInvalidAttributeDeclaration},
               {u"&#0;", u"", ecInvalidAttributeDeclaration}};
  for (const Case& c : cases) {
    attr->setDefaultValue(c.raw);
    int code = -1;
    EXPECT_EQ(document->asModels()->normalizeAttributeDefault(attr, code), c.value);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(ASModelTest, NoModelsPassDeclarationChecks) {
  document->asModels()->clear();
  EXPECT_TRUE(document->asModels()->validateDeclarations());
}

TEST_F(ASModelTest, NamedObjectMapRemovesOnlyPresentNames) {
  TdomASElementDecl* decl = nullptr;
  model->declareElement(u"a", AS_EMPTY_CONTENTTYPE, decl);
  TdomASNamedObjectMap<TdomASElementDecl> map;
  map.setNamedItem(decl);
  EXPECT_EQ(map.getNamedItem(u"a"), decl);
  EXPECT_THROW(map.removeNamedItem(u"b"), ENot_Found_Err);
  EXPECT_EQ(map.removeNamedItem(u"a"), decl);
  EXPECT_EQ(map.count(), 0);
  EXPECT_EQ(map.item(0), nullptr);
}

}  // namespace

#pragma once
// A document with a plain root element, and checks that a refused edit
// raised the right class and message and left the document as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dom_text.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node_list.h"

class DomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = impl.createDocument(u"root", nullptr);
    root = doc->documentElement();
  }

  TdomElement* el(const std::u16string& name) { return doc->createElement(name); }
  TdomText* text(const std::u16string& data) { return doc->createTextNode(data); }
  TdomElement* add(TdomNode* parent, const std::u16string& name) {
    return static_cast<TdomElement*>(parent->appendChild(el(name)));
  }

  TDomImplementation impl;
  TdomDocument* doc = nullptr;
  TdomElement* root = nullptr;
};

// Runs stmt, expects exception class E with message msg, and checks that the
// document's text did not change.
#define EXPECT_REFUSED(E, msg, stmt)                                 \
  do {                                                               \
    const std::string before_ = xmlOf(doc);                          \
    try {                                                            \
      stmt;                                                          \
      ADD_FAILURE() << "no exception from " #stmt;                   \
    } catch (const E& e_) {                                          \
      EXPECT_STREQ(e_.what(), msg) << #stmt;                         \
    } catch (const std::exception& e_) {                             \
      ADD_FAILURE() << #stmt " raised another class: " << e_.what(); \
    }                                                                \
    EXPECT_EQ(xmlOf(doc), before_) << #stmt;                         \
  } while (false)

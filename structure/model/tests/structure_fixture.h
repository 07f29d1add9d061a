#pragma once
// Helpers for the structure model tests: documents from text through the
// standard read, and a compact outline of a model to compare against.

#include <gtest/gtest.h>

#include <string>

#include "structure/model/structure_model.h"
#include "structure/model/structure_vocabulary.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

// The document type every written structure document carries, as the
// internal subset of a test document.
std::string StructureDoctype();
// A complete structure document: the doctype, then structureTable with
// the given head content and body content.
std::string StructureText(const std::string& head, const std::string& body);
std::string FileDescText(const std::string& label = "Label");
// A document whose internal subset declares every element with content ANY
// (and the attributes the tests use), so that items may carry what the
// written document type forbids: it shows what loading keeps and drops.
std::string PermissiveText(const std::string& head, const std::string& body);

// Reads text through the standard read; fails the test when it is not valid.
TdomDocumentHandle ReadText(TDomImplementation& impl, const std::string& text);
// Loads text into model, which takes the document over.
void LoadText(TVekStructureModel& model, const std::string& text);

// "A(B,C(D)),E": captions in pre-order with their sub-items in brackets.
std::string Outline(const TVekStructureModel& model);
// The item with the caption, or none.
TVekStructureItem* ItemNamed(const TVekStructureModel& model, const std::u16string& caption);
std::string Utf8(const std::u16string& s);

#pragma once
// Schema models: what a document type declaration says about a document,
// held by a document's model collection and owned by the DOM implementation.
//
// This first version carries only what documents and the implementation need
// to hold models; the declarations, content models and validity checks are
// added to these classes.

#include <vector>

class TdomDocument;
class TDomImplementation;
class TdomASModelCollection;

class TdomCustomASModel {
 public:
  explicit TdomCustomASModel(TDomImplementation* domImplementation)
      : FDomImplementation(domImplementation) {}
  virtual ~TdomCustomASModel() = default;
  TdomCustomASModel(const TdomCustomASModel&) = delete;
  TdomCustomASModel& operator=(const TdomCustomASModel&) = delete;

  TDomImplementation* domImplementation() const { return FDomImplementation; }

 private:
  TDomImplementation* FDomImplementation;
};

class TdomASModel : public TdomCustomASModel {
 public:
  explicit TdomASModel(TDomImplementation* domImplementation);
  ~TdomASModel() override;

  // The collections that hold this model; a model no collection holds is an
  // orphan that freeOrphanedASModels frees.
  const std::vector<TdomASModelCollection*>& usedBy() const { return FUsedBy; }

 private:
  friend class TdomASModelCollection;
  std::vector<TdomASModelCollection*> FUsedBy;
};

// One per document, created with it.
class TdomASModelCollection {
 public:
  explicit TdomASModelCollection(TdomDocument* ownerDocument);
  ~TdomASModelCollection();
  TdomASModelCollection(const TdomASModelCollection&) = delete;
  TdomASModelCollection& operator=(const TdomASModelCollection&) = delete;

  TdomDocument* ownerDocument() const { return FOwnerDocument; }
  int length() const { return static_cast<int>(FModels.size()); }
  TdomASModel* item(int index) const;

  void appendASModel(TdomASModel* model);
  void insertASModel(int index, TdomASModel* model);
  void removeASModel(TdomASModel* model);
  void clear();

 private:
  TdomDocument* FOwnerDocument;
  std::vector<TdomASModel*> FModels;
};

// A content-model object; created and freed through the DOM implementation.
class TdomCMObject {
 public:
  explicit TdomCMObject(TDomImplementation* domImplementation)
      : FDomImplementation(domImplementation) {}
  virtual ~TdomCMObject() = default;
  TDomImplementation* domImplementation() const { return FDomImplementation; }

 private:
  TDomImplementation* FDomImplementation;
};

// The document's schema preparation and validation, called by
// TdomDocument::prepareSchema and TdomDocument::validateDocument.
bool domPrepareSchema(TdomDocument& document);
bool domValidateDocument(TdomDocument& document, int mode);

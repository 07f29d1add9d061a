#include "xml/dom/as_model.h"

#include <algorithm>

TdomASModel::TdomASModel(TDomImplementation* domImplementation)
    : TdomCustomASModel(domImplementation) {}

TdomASModel::~TdomASModel() = default;

TdomASModelCollection::TdomASModelCollection(TdomDocument* ownerDocument)
    : FOwnerDocument(ownerDocument) {}

TdomASModelCollection::~TdomASModelCollection() { clear(); }

TdomASModel* TdomASModelCollection::item(int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return FModels[static_cast<size_t>(index)];
}

void TdomASModelCollection::appendASModel(TdomASModel* model) { insertASModel(length(), model); }

void TdomASModelCollection::insertASModel(int index, TdomASModel* model) {
  if (!model) return;
  index = std::clamp(index, 0, length());
  FModels.insert(FModels.begin() + index, model);
  model->FUsedBy.push_back(this);
}

void TdomASModelCollection::removeASModel(TdomASModel* model) {
  auto it = std::find(FModels.begin(), FModels.end(), model);
  if (it == FModels.end()) return;
  FModels.erase(it);
  std::erase(model->FUsedBy, this);
}

void TdomASModelCollection::clear() {
  for (TdomASModel* model : FModels) std::erase(model->FUsedBy, this);
  FModels.clear();
}

// Until the DTD reader and the validator are in place a document type
// declaration cannot be read, so no schema can be prepared.
bool domPrepareSchema(TdomDocument&) { return false; }
bool domValidateDocument(TdomDocument&, int) { return false; }

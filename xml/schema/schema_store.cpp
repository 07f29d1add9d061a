// The schema models and content-model objects a DOM implementation owns.

#include <algorithm>

#include "xml/core/dom_exception.h"
#include "xml/dom/dom_implementation.h"
#include "xml/schema/as_model.h"

namespace {

class TdomASModelStore final : public TdomSchemaStore {
 public:
  explicit TdomASModelStore(TDomImplementation& implementation) : FImplementation(implementation) {}
  ~TdomASModelStore() override { clear(); }

  std::unique_ptr<TdomDocumentSchema> createDocumentSchema(TdomDocument& document) override {
    return std::make_unique<TdomASModelCollection>(&document);
  }

  TdomASModel* createASModel() override {
    FModels.push_back(std::make_unique<TdomASModel>(&FImplementation));
    FModelView.push_back(FModels.back().get());
    return FModels.back().get();
  }

  void freeASModel(TdomASModel*& model) override {
    if (!model) return;
    auto it = std::find(FModelView.begin(), FModelView.end(), model);
    if (it == FModelView.end()) throw ENot_Found_Err(dom_messages::ASModelNotFound);
    eraseModel(static_cast<size_t>(it - FModelView.begin()));
    model = nullptr;
  }

  void freeOrphanedASModels() override {
    for (size_t i = FModelView.size(); i-- > 0;)
      if (FModelView[i]->usedBy().empty()) eraseModel(i);
  }

  TdomCMObject* createCMObject() override {
    FObjects.push_back(std::make_unique<TdomCMObject>(&FImplementation));
    return FObjects.back().get();
  }

  void freeCMObject(TdomCMObject*& object) override {
    if (!object) return;
    auto it = std::find_if(FObjects.begin(), FObjects.end(),
                           [object](const auto& owned) { return owned.get() == object; });
    if (it == FObjects.end()) throw ENot_Found_Err(dom_messages::ContentModelNotFound);
    FObjects.erase(it);
    object = nullptr;
  }

  const std::vector<TdomASModel*>& asModels() const override { return FModelView; }

  void clear() override {
    FObjects.clear();
    FModelView.clear();
    FModels.clear();
  }

 private:
  // Out of the lists before it is destroyed, since a model's destructor
  // may look at the implementation.
  void eraseModel(size_t index) {
    std::unique_ptr<TdomASModel> doomed = std::move(FModels[index]);
    FModels.erase(FModels.begin() + static_cast<std::ptrdiff_t>(index));
    FModelView.erase(FModelView.begin() + static_cast<std::ptrdiff_t>(index));
  }

  TDomImplementation& FImplementation;
  std::vector<std::unique_ptr<TdomASModel>> FModels;
  // The same models as plain pointers, the implementation's asModels().
  std::vector<TdomASModel*> FModelView;
  std::vector<std::unique_ptr<TdomCMObject>> FObjects;
};

std::unique_ptr<TdomSchemaStore> CreateStore(TDomImplementation& implementation) {
  return std::make_unique<TdomASModelStore>(implementation);
}

// Gives the object model this layer's store at start-up, before the
// ordinary static objects of any other file (which may make an
// implementation). The build keeps this file in every program that links
// the library (vek_xml_schema_link).
struct TStoreGiver {
  TStoreGiver() { domSetSchemaStoreFactory(&CreateStore); }
};
[[gnu::init_priority(1000)]] const TStoreGiver kStoreGiver;

}  // namespace

extern "C" void vek_xml_schema_link() {}

// Components clear their references to components that are destroyed.

#include <gtest/gtest.h>

#include <memory>

#include "xml/core/internal/dom_base_component.h"
#include "xml/dom/dom_implementation.h"

namespace {

class Watcher : public TdomBaseComponent {
 public:
  void watch(TdomBaseComponent* other) {
    FWatched = other;
    freeNotification(other);
  }
  void forget() {
    removeFreeNotification(FWatched);
    FWatched = nullptr;
  }
  TdomBaseComponent* watched() const { return FWatched; }

 protected:
  void notification(TdomBaseComponent* component) override {
    if (component == FWatched) FWatched = nullptr;
  }

 private:
  TdomBaseComponent* FWatched = nullptr;
};

TEST(BaseComponentTest, ReferencesAreClearedWhenTheOtherGoes) {
  Watcher watcher;
  auto impl = std::make_unique<TDomImplementation>();
  watcher.watch(impl.get());
  EXPECT_EQ(watcher.watched(), impl.get());
  impl.reset();
  EXPECT_EQ(watcher.watched(), nullptr);

  // The watched side may go first or last; neither keeps a dangling entry.
  auto second = std::make_unique<Watcher>();
  {
    Watcher shortLived;
    shortLived.watch(second.get());
  }
  second.reset();

  auto third = std::make_unique<TDomImplementation>();
  watcher.watch(third.get());
  watcher.forget();
  third.reset();
  EXPECT_EQ(watcher.watched(), nullptr);
}

}  // namespace

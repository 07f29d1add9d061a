#include "xml/core/internal/dom_base_component.h"

#include <algorithm>

TdomBaseComponent::~TdomBaseComponent() {
  // Tell every watcher, and stop being told by those this one watched.
  std::vector<TdomBaseComponent*> others;
  others.swap(FFreeNotifies);
  for (TdomBaseComponent* other : others) {
    std::erase(other->FFreeNotifies, this);
    other->notification(this);
  }
}

void TdomBaseComponent::freeNotification(TdomBaseComponent* other) {
  if (!other || other == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end())
    FFreeNotifies.push_back(other);
  if (std::find(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this) ==
      other->FFreeNotifies.end())
    other->FFreeNotifies.push_back(this);
}

void TdomBaseComponent::removeFreeNotification(TdomBaseComponent* other) {
  if (!other) return;
  std::erase(FFreeNotifies, other);
  std::erase(other->FFreeNotifies, this);
}

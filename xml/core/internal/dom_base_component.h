#pragma once
// The base of the XML library's components. A component can ask to be told
// when another one is destroyed, so that references between components are
// cleared instead of left dangling.

#include <vector>

class TdomBaseComponent {
 public:
  TdomBaseComponent() = default;
  virtual ~TdomBaseComponent();
  TdomBaseComponent(const TdomBaseComponent&) = delete;
  TdomBaseComponent& operator=(const TdomBaseComponent&) = delete;

  // From now on this component's notification() is called when other is
  // destroyed (and other's when this one is).
  void freeNotification(TdomBaseComponent* other);
  void removeFreeNotification(TdomBaseComponent* other);

 protected:
  // Called when a component this one watches is being destroyed.
  virtual void notification(TdomBaseComponent* component) { (void)component; }

 private:
  std::vector<TdomBaseComponent*> FFreeNotifies;
};

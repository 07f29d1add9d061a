#pragma once
// TCSMIB holds one MIB number of the IANA character-set registry and answers
// the names of that entry. Names are 8-bit ASCII strings.

#include <functional>
#include <string>
#include <string_view>

class TCSMIB {
 public:
  using TNotifyEvent = std::function<void(TCSMIB* Sender)>;
  using TCSMIBChangingEvent = std::function<void(TCSMIB* Sender, int NewEnum, bool& AllowChange)>;

  TCSMIB() = default;
  virtual ~TCSMIB() = default;

  int Enum() const { return FEnum; }
  // Raises Exception "Invalid MIB number" for a number outside the registry
  // unless IgnoreInvalidEnum is set, in which case nothing happens.
  void SetEnum(int value);

  bool IgnoreInvalidEnum() const { return FIgnoreInvalidEnum; }
  void SetIgnoreInvalidEnum(bool value) { FIgnoreInvalidEnum = value; }

  TNotifyEvent OnChange;           // after Enum changed
  TCSMIBChangingEvent OnChanging;  // before Enum changes; may veto

  virtual void DoChange();
  virtual void DoChanging(int newEnum, bool& allowChange);
  // The preferred MIME name of the current entry, empty when it has none.
  virtual std::string GetPreferredMIMEName();
  // Name index of the current entry, 0 being the registry name.
  virtual std::string AliasName(int index);
  virtual int AliasCount();
  virtual bool IsValidEnum(int number);
  // Makes the first entry with a name equal to name (ASCII case ignored)
  // current and returns true; otherwise restores the previous number.
  virtual bool SetToAlias(std::string_view name);

 private:
  int FEnum = 3;
  bool FIgnoreInvalidEnum = false;
};

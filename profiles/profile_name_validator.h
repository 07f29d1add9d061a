#pragma once
// The input rule for profile names: a lower-case letter, then up to fifteen
// lower-case letters or digits. Typed capitals become lower case.

#include <QValidator>
#include <optional>
#include <string>

inline constexpr int MaxProfileNameLength = 16;

// The input with capitals made lower case, when it can still grow into a
// valid name (the empty text included); nothing when it never can.
std::optional<std::string> NormalizeProfileNameInput(const std::string& input);
bool IsValidProfileName(const std::string& name);

class TProfileNameValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};

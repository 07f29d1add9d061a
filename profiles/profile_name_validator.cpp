#include "profiles/profile_name_validator.h"

namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> NormalizeProfileNameInput(const std::string& input) {
  if (input.size() > static_cast<std::size_t>(MaxProfileNameLength)) return std::nullopt;
  std::string result = input;
  for (std::size_t i = 0; i < result.size(); ++i) {
    char& c = result[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!IsLower(c) && !(i > 0 && IsDigit(c))) return std::nullopt;
  }
  return result;
}

bool IsValidProfileName(const std::string& name) {
  const auto normal = NormalizeProfileNameInput(name);
  return normal && !normal->empty() && *normal == name;
}

QValidator::State TProfileNameValidator::validate(QString& input, int& pos) const {
  (void)pos;  // lower-casing keeps the length, so the cursor stays valid
  const auto normal = NormalizeProfileNameInput(input.toStdString());
  if (!normal) return Invalid;
  input = QString::fromStdString(*normal);
  return normal->empty() ? Intermediate : Acceptable;
}

void TProfileNameValidator::fixup(QString& input) const {
  const auto normal = NormalizeProfileNameInput(input.toStdString());
  input = normal ? QString::fromStdString(*normal) : QString();
}

#pragma once
// The rules a player's display name keeps on the board, and the key that makes names unique
// whatever their letter case ("Анна" and "АННА" are one name).

#include <optional>
#include <string>
#include <string_view>

namespace server {

inline constexpr int kMinNameLength = 3;
inline constexpr int kMaxNameLength = 16;

struct NameCheck {
  std::string name;    // trimmed, as it will show
  std::string key;     // lower-cased, for uniqueness
  std::string refusal; // why it cannot be used; empty when it can
  bool ok() const { return refusal.empty(); }
};

// Trims spaces at both ends, then checks: valid UTF-8, 3..16 characters, only letters of any
// alphabet, digits, space, '_' and '-', no two spaces in a row.
NameCheck CheckDisplayName(std::string_view raw);

}  // namespace server

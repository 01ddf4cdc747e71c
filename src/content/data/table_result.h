#pragma once
// What a table loader hands back: the table, or one line naming the file and the entry that is
// wrong. The app shows that line and stops before play; nothing is thrown past the loader.

#include <string>
#include <utility>

namespace content::data {

template <class T>
struct TableResult {
  T table{};
  std::string error;  // "data/weapons.json: LightSword/rare[1] \"X\": missing field \"price\""

  bool Ok() const { return error.empty(); }

  static TableResult Failure(std::string message) {
    TableResult result;
    result.error = std::move(message);
    return result;
  }
};

}  // namespace content::data

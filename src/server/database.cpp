/*
 * Reads result cells as text or whole numbers, raising SqlError for a null or malformed one, and
 * runs a lone statement through the engine's own Transaction.
 */
#include "server/database.h"

#include <charconv>

namespace server {

const std::string& SqlRow::Text(std::size_t column) const {
  const std::optional<std::string>& cell = cells.at(column);
  if (!cell) throw SqlError("column " + std::to_string(column) + " is null");
  return *cell;
}

std::int64_t SqlRow::Int(std::size_t column) const {
  const std::string& text = Text(column);
  std::int64_t value = 0;
  // "12a" leaves `end` short of the text and an overflow sets `ec`, so both are refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) throw SqlError("column " + std::to_string(column) + " is not a whole number");
  return value;
}

SqlRows Database::Query(const std::string& sql, const std::vector<SqlValue>& params) {
  SqlRows rows;
  Transaction(true, [&](SqlConnection& c) { rows = c.Query(sql, params); });
  return rows;
}

}  // namespace server

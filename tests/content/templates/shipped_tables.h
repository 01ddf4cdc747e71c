#pragma once
// The shipped data tables, loaded once for the template tests.

#include <gtest/gtest.h>

#include <string>

#include "content/data/game_tables.h"

namespace content::templates::testing {

inline const content::data::GameTables& ShippedTables() {
  static const content::data::TableResult<content::data::GameTables> loaded =
      content::data::LoadGameTables(std::string(STEELWAVE_SOURCE_DIR) + "/assets");
  EXPECT_TRUE(loaded.Ok()) << loaded.error;
  return loaded.table;
}

// Every captured line, for a failure message.
inline std::string LogText(engine::Log& log) {
  std::string out;
  for (const engine::LogLine& line : log.Captured()) out += line.text + "\n";
  return out;
}

}  // namespace content::templates::testing

#include <gtest/gtest.h>

#include <string>

#include "persistence/save_transfer_panel.h"

namespace {

TEST(SaveTransferPanelTest, AnExportSaysInWordsWhereTheFileWent) {
  struct Case {
    const char* where;
    bool english;
    const char* message;
  };
  const Case cases[] = {
      // The desktop's exports folder: the folder by its name, not the whole path.
      {"/home/ann/.local/share/steelwave/exports/steelwave-save-20261225-013000-1.json", true,
       "Saved to exports/ as steelwave-save-20261225-013000-1.json"},
      {"/home/ann/.local/share/steelwave/exports/steelwave-save-20261225-013000-1.json", false,
       "Сохранено в exports/ как steelwave-save-20261225-013000-1.json"},
      {"exports/a.json", true, "Saved to exports/ as a.json"},
      // The browser's download has only a name.
      {"steelwave-save-20261225-013000.json", true, "Saved to your downloads as steelwave-save-20261225-013000.json"},
      {"steelwave-save-20261225-013000.json", false, "Сохранено в загрузки как steelwave-save-20261225-013000.json"},
      // Names are shown as plain text, never as the label's markup.
      {"/data/<b>/x<color=#ff0000>.json", true, "Saved to [b]/ as x[color=#ff0000].json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(SaveTransferPanel::ExportedText(c.where, c.english), c.message);
  }
}

}  // namespace

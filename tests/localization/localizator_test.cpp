/*
 * Checks how a Localizator fills its rich-text label from the table and index it is given, and
 * what it does when that fails. Each test builds a scene with a LanguageManager and one
 * localizator, then triggers fills through the first step, SetText or SwitchLanguage. An unknown
 * table name is passed over in silence, while a known table without the entry is logged once until
 * a fill succeeds.
 */
#include <gtest/gtest.h>

#include "localization_world.h"

using l10ntest::LocalizationTest;

namespace {

// Fixes the language to English, so the device language plays no part in these tests.
class LocalizatorTest : public LocalizationTest {
 protected:
  void SetUp() override {
    // The base step creates the in-memory loader; without it the loader pointer stays null and the
    // test that replaces a file would dereference it.
    LocalizationTest::SetUp();
    prefs().SetString("Language", "en_US");
  }
};

TEST_F(LocalizatorTest, ShowsItsEntryBeforeItsFirstFrame) {
  Localizator* label = nullptr;
  world.Build([&](engine::Engine& e) {
    e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
    label = Label(e, "Tutorial", 13);
  });
  // Building alone does not fill the label; the first step does.
  EXPECT_EQ(TextOf(label), "scene text");
  world.Step();
  EXPECT_EQ(TextOf(label), "EN Tutorial 13");
}

// The launch screen and the armory point their labels from their own creation step.
TEST_F(LocalizatorTest, SetTextBeforeTheFirstFrameFindsTheLabel) {
  Localizator* label = nullptr;
  world.Build([&](engine::Engine& e) {
    e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
    label = Label(e, "", 0);
  });
  // Created, not yet started.
  label->SetText("OnLaunch", 1);
  // No step has run yet, so SetText must find the rich-text label by itself, and the manager's
  // tables must already be loaded.
  EXPECT_EQ(TextOf(label), "EN OnLaunch 1");
  // The label's own first fill has to keep the entry given by SetText and not return to the one
  // from the scene.
  world.Step();
  EXPECT_EQ(label->nameOfTextArray, "OnLaunch");
  EXPECT_EQ(label->indexOfText, 1);
  EXPECT_EQ(TextOf(label), "EN OnLaunch 1");
}

TEST_F(LocalizatorTest, ATableNameNoTableHasLeavesTheTextSilently) {
  // Table names are compared exactly: wrong case, a trailing space or a mere prefix all count as
  // unknown.
  for (const char* name : {"", "pausemenu", "PauseMenu ", "Pause"}) {
    SCOPED_TRACE(name);
    Localizator* label = nullptr;
    world.Build([&](engine::Engine& e) {
      e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
      label = Label(e, name, 0);
    });
    world.Step();
    label->SwitchLanguage();
    EXPECT_EQ(TextOf(label), "scene text");
  }
  EXPECT_FALSE(world.log().Contains("Localizator"));
}

TEST_F(LocalizatorTest, AnEntryTheTableLacksKeepsTheTextAndLogsOnce) {
  // PauseMenu has indexes 0 to 2 and the other tables are missing from the file.
  loader->files["Languages/en_US.json"] = R"({"PauseMenu":["Paused","Resume","Main menu"]})";
  struct Case {
    const char* table;
    int index;
  };
  // Index 3 is one past the end, -1 lies below the start, and GameOver is a known table that holds
  // nothing.
  for (const Case& c : {Case{"PauseMenu", 3}, Case{"PauseMenu", -1}, Case{"GameOver", 0}}) {
    SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.index));
    world.log().ClearCapture();
    Localizator* label = nullptr;
    world.Build([&](engine::Engine& e) {
      e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
      label = Label(e, c.table, c.index);
    });
    world.Step();
    label->SwitchLanguage();
    // With the first step this makes three failed fills, which together may write only one line.
    label->SwitchLanguage();
    EXPECT_EQ(TextOf(label), "scene text");
    EXPECT_EQ(world.log().Count("Localizator: no text \"" + std::string(c.table) + "\""), 1);
    // Pointed at an entry that is there, it shows it, and a later failure is written again.
    label->SetText("PauseMenu", 2);
    EXPECT_EQ(TextOf(label), "Main menu");
    // The success in between has rearmed the message, so this failure brings the count to 2 while
    // the label keeps "Main menu".
    label->SetText(c.table, c.index);
    EXPECT_EQ(TextOf(label), "Main menu");
    EXPECT_EQ(world.log().Count("Localizator: no text \"" + std::string(c.table) + "\""), 2);
  }
}

TEST_F(LocalizatorTest, AnObjectWithoutARichTextLabelLogsOnce) {
  Localizator* localizator = nullptr;
  world.Build([&](engine::Engine& e) {
    e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
    localizator = e.CreateObject("Bare")->AddComponent<Localizator>();
    localizator->nameOfTextArray = "MainMenu";
  });
  world.Step();
  // A second attempt after the one in the first step; the missing label is still reported only
  // once.
  localizator->SwitchLanguage();
  EXPECT_EQ(world.log().Count("has no rich-text label"), 1);
}

}  // namespace

/*
 * Checks how the game picks, stores, loads and switches its language. The fixture serves language
 * files from memory whose entries spell out their own marker, table and index, so a label's text
 * tells which file and entry it came from. Tests set the stored value and the device language
 * first and then build a scene, because the manager acts on them as it starts. Reads finish at
 * once unless the loader is told to hold them back, which lets a test choose the order of arrival.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/store/memory_preferences_store.h"
#include "localization/language_manager_wrapper.h"
#include "localization/languages_ui_manager.h"
#include "localization_world.h"

using l10ntest::LocalizationTest;

namespace {

class LanguageManagerTest : public LocalizationTest {
 protected:
  // A scene with the manager and one shown label ("PauseMenu" 0).
  void Open() {
    world.Build([&](engine::Engine& e) {
      label = Label(e, "PauseMenu", 0);
      // Created after the label here, while the wrapper's test creates the manager first, so both
      // orders are exercised.
      e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
    });
    world.Step();
  }
  // Belongs to the scene of the latest Build. Each Open sets it anew, which the tests that open
  // several scenes in a loop rely on.
  Localizator* label = nullptr;
};

TEST_F(LanguageManagerTest, FirstStartTakesTheDeviceLanguage) {
  struct Case {
    const char* device;
    const char* language;
  };
  for (const Case& c : {Case{"Russian", "ru_RU"}, Case{"Ukrainian", "ru_RU"}, Case{"Belarusian", "ru_RU"},
                        Case{"German", "en_US"}, Case{"English", "en_US"}, Case{"Unknown", "en_US"}}) {
    SCOPED_TRACE(c.device);
    // The round before has stored its language, and a stored language wins over the device's, so
    // the key must go for this to be a first start again.
    prefs().DeleteKey("Language");
    engine::DeviceLanguage::Install(world.engine(), c.device);
    Open();
    EXPECT_EQ(prefs().GetString("Language"), c.language);
    // The std::string makes this a comparison of texts; two const char pointers would be compared
    // by address. For "German" the language is en_US and the label must read "EN PauseMenu 0".
    EXPECT_EQ(TextOf(label), std::string(c.language == std::string("ru_RU") ? "RU" : "EN") + " PauseMenu 0");
    // Each round builds a new scene, so the instance must be the manager of that scene and not one
    // from an earlier round.
    EXPECT_EQ(LanguageManager::instance.get(), world.engine().FindObjectOfType<LanguageManager>());
  }
}

TEST_F(LanguageManagerTest, AStoredLanguageIsNeverOverwritten) {
  // The device and the stored value disagree, so the result shows which of them wins.
  engine::DeviceLanguage::Install(world.engine(), "Russian");
  prefs().SetString("Language", "en_US");
  Open();
  EXPECT_EQ(prefs().GetString("Language"), "en_US");
  EXPECT_EQ(TextOf(label), "EN PauseMenu 0");
  EXPECT_FALSE(world.log().Contains("LanguageManager"));
}

// Any other stored value would name a file that does not exist and leave every launch without texts.
TEST_F(LanguageManagerTest, AStoredValueThatIsNoLanguageIsReplacedAsAtFirstStart) {
  // The match must be exact: "en_us" differs from a real name only in case and "ru_RU " only by a
  // trailing space. With a Ukrainian device, a lenient match of "en_us" would show up as English.
  for (const char* stored : {"de_DE", "", "en_us", "../settings", "ru_RU "}) {
    SCOPED_TRACE(stored);
    // Cleared so that the count of 1 below holds for each round by itself.
    world.log().ClearCapture();
    engine::DeviceLanguage::Install(world.engine(), "Ukrainian");
    prefs().SetString("Language", stored);
    Open();
    EXPECT_EQ(prefs().GetString("Language"), "ru_RU");
    EXPECT_EQ(TextOf(label), "RU PauseMenu 0");
    EXPECT_EQ(world.log().Count("is not one the game has"), 1);
  }
}

TEST_F(LanguageManagerTest, SwitchingStoresTheLanguageAndRefusesOthers) {
  prefs().SetString("Language", "en_US");
  Open();
  auto* store = dynamic_cast<engine::MemoryPreferencesStore*>(&prefs());
  ASSERT_NE(store, nullptr);
  // Starting up may already have flushed, so the switch is measured against this count.
  const int flushes = store->FlushCount();
  LanguageManager::instance->SwitchLanguage("ru_RU");
  EXPECT_EQ(prefs().GetString("Language"), "ru_RU");
  EXPECT_EQ(store->FlushCount(), flushes + 1) << "the choice is written to disk at once";
  EXPECT_EQ(LanguageManager::lang->PauseMenu[0], "RU PauseMenu 0");

  // A refused language leaves the store, the flush count and the loaded tables as they were, and
  // adds one log line.
  LanguageManager::instance->SwitchLanguage("fr_FR");
  EXPECT_EQ(store->FlushCount(), flushes + 1);
  EXPECT_EQ(prefs().GetString("Language"), "ru_RU");
  EXPECT_EQ(LanguageManager::lang->PauseMenu[0], "RU PauseMenu 0");
  EXPECT_EQ(world.log().Count("no language \"fr_FR\""), 1);
}

TEST_F(LanguageManagerTest, AMissingFileLeavesNoTablesAndTheLabelsTheirTexts) {
  // The loader fails a read whose path is not in its map, which stands for a file that cannot be
  // read.
  loader->files.erase("Languages/ru_RU.json");
  prefs().SetString("Language", "ru_RU");
  Open();
  EXPECT_FALSE(LanguageManager::lang);
  EXPECT_EQ(TextOf(label), "scene text");
  EXPECT_EQ(world.log().Count("Localizator: no text"), 1);
}

// A damaged file gives what it holds: the tables that parse, the others empty, and one line.
TEST_F(LanguageManagerTest, ADamagedFileGivesTheTablesItHoldsAndOneLine) {
  struct Case {
    const char* name;
    std::string file;
    bool tables;           // any table loaded
    const char* pauseText;  // the label's text afterwards
    const char* logged;
  };
  // Tables do load from this file, but the label asks for PauseMenu, which is not among them, so
  // it keeps its scene text.
  const std::string noPause = R"({"OnLaunch":["a","b","c","d"],"GameOver":["Over","Again","Twice"]})";
  // One number spoils the whole table: entry 0 is a proper text, yet the label does not get
  // "Paused". GameOver is still kept.
  const std::string badPause = R"({"PauseMenu":["Paused",3,"Menu"],"GameOver":["Over"]})";
  const Case cases[] = {
      {"truncated", R"({"PauseMenu":["Paused")", false, "scene text", "not valid JSON"},
      {"not an object", R"(["Paused"])", false, "scene text", "does not hold a JSON object"},
      {"empty", "", false, "scene text", "is empty"},
      {"bad UTF-8", "{\"PauseMenu\":[\"\xff\xfe\"]}", false, "scene text", "not valid JSON"},
      {"nested too deep", "{\"PauseMenu\":" + std::string(70000, '[') + std::string(70000, ']') + "}", false, "scene text",
       "deeper than 64 levels"},
      {"missing table", noPause, true, "scene text", "missing tables: MainMenu, Settings"},
      {"table with a number", badPause, true, "scene text", "not arrays of texts: PauseMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.log().ClearCapture();
    loader->files["Languages/en_US.json"] = c.file;
    prefs().SetString("Language", "en_US");
    Open();
    EXPECT_EQ(LanguageManager::lang.has_value(), c.tables);
    EXPECT_EQ(TextOf(label), c.pauseText);
    // The path prefix counts every line about this file, so a second complaint about the same
    // damage would fail here.
    EXPECT_EQ(world.log().Count("LanguageManager: Languages/en_US.json: "), 1) << c.name;
    EXPECT_TRUE(world.log().Contains(c.logged));
    EXPECT_FALSE(world.log().HasErrors());
  }
  // These checks read the tables left by the last case, the one with a number in PauseMenu, so
  // that case has to stay last.
  ASSERT_TRUE(LanguageManager::lang);
  EXPECT_TRUE(LanguageManager::lang->PauseMenu.empty());
  EXPECT_EQ(LanguageManager::lang->GameOver, (Language::Table{"Over"}));
}

TEST_F(LanguageManagerTest, ABrowserReadDoesNotHoldUpTheFrameAndRefillsTheLabelsOnArrival) {
  // Must be set before the scene is built, or the manager's first read would finish at once.
  loader->fetched = true;
  prefs().SetString("Language", "ru_RU");
  Localizator* hidden = nullptr;
  world.Build([&](engine::Engine& e) {
    label = Label(e, "PauseMenu", 1);
    hidden = Label(e, "GameOver", 2, false);
    e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
  });
  world.Step(3);
  EXPECT_TRUE(LanguageManager::instance->loading());
  EXPECT_EQ(TextOf(label), "");  // the empty tables of before the first load

  // The arrival only completes the request; the step after it gives the manager the chance to take
  // the tables and refill the labels, the switched-off one included.
  loader->ArriveOldest();
  world.Step();
  EXPECT_FALSE(LanguageManager::instance->loading());
  EXPECT_EQ(TextOf(label), "RU PauseMenu 1");
  EXPECT_EQ(TextOf(hidden), "RU GameOver 2");
}

TEST_F(LanguageManagerTest, AReadOvertakenByALaterSwitchIsDropped) {
  loader->fetched = true;
  prefs().SetString("Language", "en_US");
  Open();
  loader->ArriveOldest();
  world.Step();
  // Each switch starts a read of its own, so two are now waiting: Russian at index 0 and English
  // at index 1.
  LanguageManager::instance->SwitchLanguage("ru_RU");
  LanguageManager::instance->SwitchLanguage("en_US");
  loader->Arrive(1);  // English first, then the Russian read that was started before it
  world.Step();
  // Only the Russian read is left. It completes with valid tables, but English was chosen later,
  // so they must not replace what is shown.
  loader->ArriveOldest();
  world.Step(2);
  EXPECT_EQ(LanguageManager::lang->PauseMenu[0], "EN PauseMenu 0");
  EXPECT_EQ(TextOf(label), "EN PauseMenu 0");
}

TEST_F(LanguageManagerTest, TheWrapperRelabelsEveryLabelAlsoOnSwitchedOffObjects) {
  prefs().SetString("Language", "en_US");
  Localizator* hidden = nullptr;
  LanguageManagerWrapper* wrapper = nullptr;
  world.Build([&](engine::Engine& e) {
    e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
    label = Label(e, "SkillsList", 0);
    hidden = Label(e, "Settings", 3, false);
    wrapper = e.CreateObject("Selector")->AddComponent<LanguageManagerWrapper>();
  });
  world.Step();
  // Moves the label from entry 0 to entry 8, so the switch below must use the label's current
  // entry and not the one it was built with.
  label->SetText("SkillsList", 8);
  EXPECT_EQ(TextOf(label), "EN SkillsList 8");
  EXPECT_EQ(TextOf(hidden), "scene text");  // never shown yet

  // Called by name, so the test also covers that the wrapper offers the operation and takes a text
  // argument.
  ASSERT_TRUE(wrapper->CallOperation("SwitchLanguage", std::string("ru_RU")));
  EXPECT_EQ(prefs().GetString("Language"), "ru_RU");
  EXPECT_EQ(TextOf(label), "RU SkillsList 8");
  EXPECT_EQ(TextOf(hidden), "RU Settings 3");
  EXPECT_EQ(wrapper->localizators.size(), 2u);
}

TEST_F(LanguageManagerTest, TheWrapperWithoutAManagerLogsAndChangesNothing) {
  LanguageManagerWrapper* wrapper = nullptr;
  world.Build([&](engine::Engine& e) { wrapper = e.CreateObject("Selector")->AddComponent<LanguageManagerWrapper>(); });
  wrapper->SwitchLanguage("ru_RU");
  // Without a manager the choice is not stored either, so the next start is still a first start.
  EXPECT_FALSE(prefs().HasKey("Language"));
  EXPECT_EQ(world.log().Count("no LanguageManager"), 1);
}

TEST_F(LanguageManagerTest, TheSelectorOpensOnTheStoredLanguage) {
  // Shared by the animators of all rounds, while each round's animator holds its own parameter
  // values.
  auto controller = std::make_shared<engine::AnimatorController>("Selector");
  controller->AddInt("Direction");
  controller->AddState(0, {"English"});
  struct Case {
    const char* stored;
    int direction;
  };
  // Only ru_RU gives 1. An unknown language and an absent key, written as nullptr, both give 0.
  for (const Case& c : {Case{"ru_RU", 1}, Case{"en_US", 0}, Case{"de_DE", 0}, Case{nullptr, 0}}) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    if (c.stored)
      prefs().SetString("Language", c.stored);
    else
      prefs().DeleteKey("Language");
    engine::Animator* anim = nullptr;
    LanguagesUIManager* selector = nullptr;
    world.Build([&](engine::Engine& e) {
      engine::GameObject* o = e.CreateObject("Selector");
      anim = o->AddComponent<engine::Animator>(controller);
      // Neither expected result is 7, so a 0 below must have been written by the selector. It is
      // set before the selector is added so that it cannot overwrite the selector's value.
      anim->SetInteger("Direction", 7);
      selector = o->AddComponent<LanguagesUIManager>();
    });
    EXPECT_EQ(anim->GetInteger("Direction"), c.direction);
    // The rounds that opened on 0 show the change to 1; in the ru_RU round the value is 1 already.
    ASSERT_TRUE(selector->CallOperation("SwitchUI", 1));
    EXPECT_EQ(anim->GetInteger("Direction"), 1);
  }
}

}  // namespace

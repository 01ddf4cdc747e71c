// The "Tutorial" scene headless: what it holds when it opens, and its pop-ups' buttons pressed by
// a finger and by the Return key.

#include <gtest/gtest.h>

#include <string>

#include "combat/animation_events_handler.h"
#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "content/game/tutorial_scene.h"
#include "enemies/wave_spawner.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/store/memory_preferences_store.h"
#include "engine/store/preferences.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game_test_world.h"
#include "match/game_master.h"
#include "match/tutorial_manager.h"
#include "combat/player.h"
#include "engine/store/preferences.h"
#include "persistence/save.h"
#include "enemies/enemy.h"

using gametest::GameTestWorld;

namespace {

// Corners 0 and 2 are taken as a diagonal, whose midpoint is the widget's centre: (100, 50) and
// (300, 150) give (200, 100). The finger is pressed at this point.
glm::vec2 CentreOf(const engine::GameObject* widget) {
  glm::vec3 corners[4];
  widget->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
  return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

// Each test starts in a freshly opened tutorial. `tutorial` points into that scene, so tests that
// move on to another scene go through the engine afterwards and no longer through this pointer.
class TutorialSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.content);
    content::game::RegisterTutorialScene(w.engine(), w.content);
    ASSERT_TRUE(w.engine().OpenScene("Tutorial"));
    w.world.Step(10);
    tutorial = w.engine().FindObjectOfType<TutorialManager>();
    ASSERT_TRUE(tutorial);
  }

  // Tries the card, then the halt view, then the pop-up itself, and returns the first match. The
  // last try is how ButtonOf(4, "Card") finds the card as a whole. Callers use the result
  // unchecked, so the step and the name must exist.
  engine::GameObject* ButtonOf(int step, const char* name) {
    engine::Transform* popUp = tutorial->popUps[std::size_t(step)]->transform();
    for (const char* path : {"Card/", "Halted/", ""}) {
      if (engine::Transform* t = popUp->Find(std::string(path) + name)) return t->gameObject();
    }
    return nullptr;
  }

  // The touch is only queued here and is fed in as the world steps; the four frames play it and
  // let the button react. The centre is read at the time of the call, so the widget must already
  // be laid out. It counts frames and not seconds, so it also works while game time is stopped.
  void Tap(const engine::GameObject* button) {
    w.script->Press(0, CentreOf(button));
    w.script->Hold(0, 1);
    w.script->Release(0);
    w.world.Step(4);
  }

  GameTestWorld w;
  TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialSceneTest, OpensOnTheWelcomeWithTheFightHeldBack) {
  // Five seconds without input give a lesson or a wave that starts by itself the time to show.
  w.world.StepSeconds(5.0);
  EXPECT_EQ(tutorial->popUpIndex, 0);
  EXPECT_EQ(tutorial->popUps.size(), 16u);
  EXPECT_TRUE(tutorial->popUps[0]->activeSelf());
  EXPECT_FLOAT_EQ(tutorial->_waitTime, content::game::kTutorialWaitSeconds);
  ASSERT_TRUE(tutorial->character);
  EXPECT_TRUE(tutorial->attackSys);
  // The attack system and the spawner must be present but switched off, so that the welcome can
  // neither be fought through nor interrupted by enemies.
  EXPECT_FALSE(tutorial->attackSys->enabled());
  ASSERT_TRUE(tutorial->spawner);
  EXPECT_EQ(tutorial->spawner.get(), GameMaster::gm->GetComponent<WaveSpawner>());
  EXPECT_FALSE(tutorial->spawner->enabled());
  EXPECT_FALSE(w.engine().FindWithTag("Enemy"));
  EXPECT_TRUE(tutorial->anim && tutorial->animHandler && tutorial->characterManager);
  // Covers what was captured while the scene was set up as well, so a warning or error there fails
  // the test even if the scene looks right.
  for (const engine::LogLine& line : w.world.log().Captured())
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

TEST_F(TutorialSceneTest, ButtonsAnswerTouchAndTheReturnKey) {
  Tap(ButtonOf(0, "NextButton"));
  EXPECT_EQ(tutorial->popUpIndex, 1);
  EXPECT_TRUE(tutorial->popUps[1]->activeSelf());
  // The walk lesson has no button: Return does nothing there.
  w.script->Key(engine::KeyCode::Return);
  w.world.Step(2);
  EXPECT_EQ(tutorial->popUpIndex, 1);

  // Jumps straight to a later lesson; the two frames let the manager show its pop-up before the
  // key arrives.
  tutorial->popUpIndex = 3;
  w.world.Step(2);
  w.script->Key(engine::KeyCode::Return);
  w.world.Step(2);
  EXPECT_EQ(tutorial->popUpIndex, 4);

  // The defence lesson's button only shows in the halt, and sends the player on to practise.
  w.world.Step(2);
  EXPECT_FALSE(ButtonOf(4, "NextButton")->activeInHierarchy());
  // Stopping time by hand is enough to bring up the halt view, with no need to wait for an enemy
  // to come near.
  w.engine().time().timeScale(0.0f);
  w.world.Step(2);
  ASSERT_TRUE(ButtonOf(4, "NextButton")->activeInHierarchy());
  Tap(ButtonOf(4, "NextButton"));
  EXPECT_EQ(tutorial->popUpIndex, 5);
  EXPECT_TRUE(tutorial->hideUI);
  // Leaving the halt must also start time again, or the practice that follows would stand still.
  EXPECT_FLOAT_EQ(w.engine().time().timeScale(), 1.0f);
}

TEST_F(TutorialSceneTest, LastPopUpShowsTheCombosAndLeadsToTheMainMenu) {
  bool menuOpened = false;
  // A bare scene that just raises a flag, enough to prove that the button opened it.
  w.engine().RegisterScene("MainMenu", [&](engine::Engine&) { menuOpened = true; });
  // Starts at 13 with time stopped. A single Return must end at 15 with time running, so step 14
  // is passed without a second press.
  tutorial->popUpIndex = 13;
  w.engine().time().timeScale(0.0f);
  w.world.Step(2);
  w.script->Key(engine::KeyCode::Return);
  w.world.Step(5);
  EXPECT_EQ(tutorial->popUpIndex, 15);
  EXPECT_FLOAT_EQ(w.engine().time().timeScale(), 1.0f);
  engine::Transform* combos = tutorial->popUps[15]->transform()->Find("ComboHint/Combos");
  ASSERT_TRUE(combos);
  EXPECT_GT(combos->childCount(), 6);
  // Time is stopped once more so that the final check proves that leaving for the menu sets it
  // back to 1.
  w.engine().time().timeScale(0.0f);
  engine::GameObject* menu = tutorial->popUps[15]->transform()->Find("MenuButton")->gameObject();
  // The cast reaches the in-memory store's flush counter. The count is read before the tap because
  // earlier flushes may already be in it; the tap must add exactly one.
  auto* store = dynamic_cast<engine::MemoryPreferencesStore*>(&engine::Preferences::Of(w.engine()));
  ASSERT_NE(store, nullptr);
  const int flushes = store->FlushCount();
  Tap(menu);
  EXPECT_EQ(store->FlushCount(), flushes + 1) << "what the tutorial gave is written to disk as it ends";
  EXPECT_TRUE(menuOpened);
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
  EXPECT_FLOAT_EQ(w.engine().time().timeScale(), 1.0f);
}

// Up to the defence lesson's halt; true when the enemy came and time stopped for it.
bool ToTheHalt(GameTestWorld& w, TutorialManager* tutorial) {
  tutorial->popUpIndex = 4;
  // The limit is 1800 frames, thirty seconds at 60 frames a second; the wait ends as soon as the
  // time scale reads 0, and returns false if it never does.
  return w.world.StepUntil([&] { return w.engine().time().timeScale() == 0.0f; }, 60 * 30);
}

TEST_F(TutorialSceneTest, ACarelessFighterKeepsAFifthOfItsHealthAndNoMatchEnds) {
  ASSERT_TRUE(ToTheHalt(w, tutorial));
  // One card at the halt, in the first card's place: nothing reaches down over the fighter.
  EXPECT_FALSE(ButtonOf(4, "Card")->activeInHierarchy());
  EXPECT_TRUE(ButtonOf(4, "Halted")->activeInHierarchy());
  Enemy* enemy = tutorial->enemyScript.get();
  // Both sides are yes-or-no answers that must agree: an enemy at x = 5 with the fighter at x = 0
  // requires the fighter to face right, and one on the other side requires it to face left.
  ASSERT_TRUE(enemy);
  // It came from where the fighter looks.
  EXPECT_EQ(enemy->transform()->position().x > tutorial->character->transform()->position().x,
            CharacterManager::FacingRight());
  Tap(ButtonOf(4, "NextButton"));
  Player* player = tutorial->character->GetComponent<Player>();
  // Nobody steers the fighter for these thirty seconds, so the enemy is free to strike. The
  // fighter is then checked to exist before `player`, which belongs to it, is read.
  w.world.StepSeconds(30.0);
  ASSERT_TRUE(tutorial->character);
  // Equality checks both directions: the blows brought the health down to the floor, and none took
  // it lower. With a maximum of 100, a floor of 20 percent would be 100 * 20 / 100 = 20.
  EXPECT_EQ(player->stats.curHealth(), player->stats.maxHealth * Player::kTutorialHealthFloorPercent / 100);
  EXPECT_FALSE(GameMaster::gm->gameOverMenuUI->activeSelf());
  EXPECT_EQ(tutorial->popUpIndex, 5);
  EXPECT_FALSE(w.world.log().Contains("Posted new score"));
}

TEST_F(TutorialSceneTest, PauseCardResumesToTheHaltAndSkipsToTheMainMenu) {
  w.engine().RegisterScene("MainMenu", [](engine::Engine&) {});
  ASSERT_TRUE(ToTheHalt(w, tutorial));
  engine::GameObject* pauseButton = w.engine().Find("PauseButton");
  ASSERT_TRUE(pauseButton);
  Tap(pauseButton);
  ASSERT_TRUE(tutorial->paused());
  ASSERT_TRUE(tutorial->pauseCard && tutorial->pauseCard->activeSelf());
  engine::Transform* panel = tutorial->pauseCard->transform()->Find("Panel");
  ASSERT_TRUE(panel);
  for (const char* part : {"ResumeButton", "SkipButton", "Sound/SoundToggle", "Music/MusicToggle"})
    EXPECT_TRUE(panel->Find(part)) << part;
  Tap(panel->Find("ResumeButton")->gameObject());
  EXPECT_FALSE(tutorial->paused());
  // Resuming must return to the stopped time of the halt and not to normal speed, because time was
  // already at 0 when the card opened.
  EXPECT_EQ(w.engine().time().timeScale(), 0.0f);
  EXPECT_TRUE(ButtonOf(4, "Halted")->activeInHierarchy());

  // The second opening goes through Escape. `panel` was looked up during the first one and is used
  // again, which relies on the card being hidden and shown rather than rebuilt.
  w.script->Key(engine::KeyCode::Escape);
  w.world.Step(3);
  ASSERT_TRUE(tutorial->paused());
  Tap(panel->Find("SkipButton")->gameObject());
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
}

// By keys alone: Escape opens the card with Resume in focus, Escape again goes back to the halt,
// and Return on the focused Resume resumes as a tap does.
TEST_F(TutorialSceneTest, PauseCardWorksByKeysAlone) {
  ASSERT_TRUE(ToTheHalt(w, tutorial));
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Of(w.engine());
  ASSERT_TRUE(events);
  // Both passes run in the same halt, so each must leave it exactly as it found it for the next to
  // begin.
  for (engine::KeyCode closeWith : {engine::KeyCode::Escape, engine::KeyCode::Return}) {
    w.script->Key(engine::KeyCode::Escape);
    w.world.Step(3);
    ASSERT_TRUE(tutorial->paused()) << int(closeWith);
    engine::Transform* resume = tutorial->pauseCard->transform()->Find("Panel/ResumeButton");
    ASSERT_TRUE(resume);
    // Return acts on the focused widget, so without this focus the second pass would have nothing
    // to press.
    EXPECT_EQ(events->focused(), resume->gameObject());
    w.script->Key(closeWith);
    w.world.Step(3);
    EXPECT_FALSE(tutorial->paused()) << int(closeWith);
    EXPECT_FALSE(tutorial->pauseCard->activeSelf());
    EXPECT_EQ(w.engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(ButtonOf(4, "Halted")->activeInHierarchy());
  }
}

// A replay after the armory: the lessons get the start sword, the saved choice stays the katana.
TEST_F(TutorialSceneTest, TheFighterLearnsWithTheStartSwordWhateverIsEquipped) {
  engine::GameObject* katana = w.Weapon("Katana");
  ASSERT_TRUE(katana);
  w.StoreEquipped(katana);
  // The record is kept as its whole text, so a change to another field during the tutorial would
  // be noticed too, not just a different weapon.
  const std::string saved = engine::Preferences::Of(w.engine()).GetString(kSavedDataKey);
  // SetUp opened the scene before the katana was stored, so it is opened again to build the
  // fighter with the katana as the saved choice.
  ASSERT_TRUE(w.engine().OpenScene("Tutorial"));
  w.world.Step(3);
  const auto* weapon = w.Fighter()->GetComponentInChildren<WeaponProperties>();
  ASSERT_TRUE(weapon);
  EXPECT_EQ(weapon->typeOfWeapon, WeaponProperties::TypeOfWeapon::LightSword);
  EXPECT_EQ(engine::Preferences::Of(w.engine()).GetString(kSavedDataKey), saved);
  // An arena opened afterwards must hand out the katana, which shows that the start sword was lent
  // for the lessons only.
  ASSERT_TRUE(w.engine().OpenScene("ArenaForest"));
  w.world.Step(3);
  EXPECT_EQ(w.Fighter()->GetComponentInChildren<WeaponProperties>()->typeOfWeapon,
            WeaponProperties::TypeOfWeapon::Katana);
}

}  // namespace

// The arena's screens in the chosen language: the pause menu, the game-over screen and the
// rewarded-video card take their captions from the shipped language files.

#include <gtest/gtest.h>

#include <string>

#include "engine/store/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "hud_test_world.h"
#include "localization/language_manager.h"
#include "match/game_over_menu.h"
#include "match/pause_menu.h"
#include "match/score.h"
#include "engine/services/advertising.h"
#include "engine/services/local_advertising.h"

using hudtest::HudTestWorld;

namespace {

// Called from the world's prepare hook, so the choice is stored before the LanguageManager is
// created. That is why each language gets a world of its own.
void SetLanguage(engine::Engine& e, const char* language) { engine::Preferences::Of(e).SetString("Language", language); }

// A missing object or label gives a marker such as "<no Panel/Title>" instead of a null
// dereference, so the failed comparison names the path that broke.
std::string TextAt(const engine::Ref<engine::GameObject>& screen, const char* path) {
  engine::Transform* found = screen->transform()->Find(path);
  if (!found) return "<no " + std::string(path) + ">";
  const engine::ui::Text* text = found->gameObject()->GetComponent<engine::ui::Text>();
  return text ? text->text() : "<no label at " + std::string(path) + ">";
}

// The label at `path` lays its text out on one line inside its box.
void ExpectFits(const engine::Ref<engine::GameObject>& screen, const char* path) {
  // A failed ASSERT leaves only this helper, not the calling test, so the remaining labels are
  // still checked.
  engine::Transform* found = screen->transform()->Find(path);
  ASSERT_TRUE(found) << path;
  auto* text = found->gameObject()->GetComponent<engine::ui::Text>();
  ASSERT_TRUE(text) << path;
  const engine::TextLayout& layout = text->layout();
  // The width alone would not be enough: a caption wrapped onto two lines can be narrow and still
  // pass the check below.
  EXPECT_EQ(layout.lines.size(), 1u) << path;
  EXPECT_LE(layout.size.x, found->gameObject()->GetComponent<engine::RectTransform>()->rect().size.x) << path;
}

// One row holds everything a language is expected to show, so a new language needs a full row
// here.
struct Captions {
  const char* language;
  const char* paused;
  const char* resume;
  const char* mainMenu;
  const char* gameOver;
  const char* restart;
  const char* doubleCoins;
  const char* best;
  const char* newRecord;
  const char* defence;  // the start of the katana's defence-move card
};

// The texts must match the shipped language files letter for letter, markup included. The
// best-score line also contains the score that the test sets, 123456, written without separators.
const Captions kCaptions[] = {
    {"en_US", "Paused", "Resume", "Main menu", "Game Over", "Restart", "Double coins", "Best: 123456", "New record!", "<b>Parry</b>"},
    {"ru_RU", "Пауза", "Продолжить", "Главное меню", "Игра окончена", "Заново", "Монеты ×2", "Рекорд: 123456", "Новый рекорд!",
     "<b>Парирование</b>"},
};

TEST(LocalizedScreensTest, PauseAndGameOverCaptionsFollowTheLanguage) {
  for (const Captions& c : kCaptions) {
    SCOPED_TRACE(c.language);
    // The katana is chosen because the defence column holds the start of its card; another weapon
    // type would need other texts.
    HudTestWorld w(WeaponProperties::TypeOfWeapon::Katana, 2.0f, [&](engine::Engine& e) { SetLanguage(e, c.language); });
    w.hud.pauseMenu->Pause();
    // The captions are read only after a frame has run with the menu open.
    w.world.Step();
    EXPECT_EQ(TextAt(w.hud.pauseMenuUI, "Panel/Title"), c.paused);
    EXPECT_EQ(TextAt(w.hud.pauseMenuUI, "Panel/ResumeButton/Label"), c.resume);
    EXPECT_EQ(TextAt(w.hud.pauseMenuUI, "Panel/MenuButton/Label"), c.mainMenu);
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix: 0 when the card begins with the expected text, npos otherwise.
    EXPECT_EQ(TextAt(w.hud.pauseMenuUI, "Panel/DefenceMove/Description").rfind(c.defence, 0), 0u);
    for (const char* path : {"Panel/Title", "Panel/ResumeButton/Label", "Panel/MenuButton/Label"})
      ExpectFits(w.hud.pauseMenuUI, path);
    // The pause is ended first, so the game-over screen is checked without the pause menu open.
    w.hud.pauseMenu->Resume();

    // A six-digit record with coins to double: every line and button of the screen is shown.
    Score::Instance()->scoreTextValue = 123456;
    w.gameMaster->coinsCounter = 3;
    // The score and the coins must be set before this call, since the screen is filled from them.
    w.gameMaster->GameOver();
    w.world.Step(2);
    EXPECT_EQ(TextAt(w.hud.gameOverMenuUI, "Panel/Title"), c.gameOver);
    EXPECT_EQ(TextAt(w.hud.gameOverMenuUI, "Panel/BestScore"), c.best);
    EXPECT_EQ(TextAt(w.hud.gameOverMenuUI, "Panel/BestScore/NewRecord/Label"), c.newRecord);
    EXPECT_EQ(TextAt(w.hud.gameOverMenuUI, "Panel/Buttons/RestartButton/Label"), c.restart);
    EXPECT_EQ(TextAt(w.hud.gameOverMenuUI, "Panel/Buttons/MenuButton/Label"), c.mainMenu);
    EXPECT_EQ(TextAt(w.hud.gameOverMenuUI, "Panel/RewardedVideoButton/Label"), c.doubleCoins);
    for (const char* path :
         {"Panel/Title", "Panel/Buttons/RestartButton/Label", "Panel/Buttons/MenuButton/Label",
          "Panel/RewardedVideoButton/Label", "Panel/BestScore", "Panel/BestScore/NewRecord/Label"})
      ExpectFits(w.hud.gameOverMenuUI, path);
    // Checked after both screens have been shown, so a message naming Localizator from either of
    // them fails the test.
    EXPECT_FALSE(w.world.log().Contains("Localizator"));
  }
}

TEST(LocalizedScreensTest, TheRewardedVideoCardSpeaksTheLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* message;
    const char* skip;
  };
  for (const Case& c : {Case{"en_US", "Test advertisement", "Watch to the end for your reward", "Skip"},
                        Case{"ru_RU", "Тестовая реклама", "Досмотрите до конца, чтобы получить награду", "Пропустить"}}) {
    SCOPED_TRACE(c.language);
    HudTestWorld w(WeaponProperties::TypeOfWeapon::LightSword, 2.0f, [&](engine::Engine& e) { SetLanguage(e, c.language); });
    // The cast is valid because the service installed is the LocalAdvertising made in this same
    // call. It gives access to card() and Skip(), which the test needs.
    auto& ads = static_cast<engine::LocalAdvertising&>(engine::Advertising::Install(
        w.world.engine(), std::make_unique<engine::LocalAdvertising>(w.world.engine())));
    ads.Initialize("test-game", true);
    w.gameMaster->GameOver();
    w.gameMaster->ShowAdd("rewardedVideo");
    // 0.6 s is 30 frames of 0.02 s, by which time the card has to be up.
    w.world.StepSeconds(0.6);
    // The paths below are looked up under the card, so the test stops here if none is shown.
    ASSERT_TRUE(ads.card());
    const engine::Ref<engine::GameObject> card(ads.card());
    EXPECT_EQ(TextAt(card, "Panel/Title"), c.title);
    EXPECT_EQ(TextAt(card, "Panel/Message"), c.message);
    EXPECT_EQ(TextAt(card, "Panel/Skip/Label"), c.skip);
    // Ends the advertisement, so it is not still playing when the world is destroyed.
    ads.Skip();
  }
}

// The lines are built in code with their numbers; each stays on one line inside its box.
TEST(LocalizedScreensTest, GameOverLinesFitTheirPanelInBothLanguages) {
  for (const char* language : {"ru_RU", "en_US"}) {
    SCOPED_TRACE(language);
    HudTestWorld w(WeaponProperties::TypeOfWeapon::LightSword, 2.0f, [&](engine::Engine& e) { SetLanguage(e, language); });
    // Far beyond any match played so far.
    w.hud.score->scoreTextValue = 999900;
    // Together with the score and the style total this gives lines of four and six digits, so the
    // width is tested with long numbers and not just with the fixed words.
    w.gameMaster->coinsCounter = 9999;
    w.styleScore->totalScore = 999999;
    w.gameMaster->GameOver();
    w.world.Step(2);
    for (const engine::Ref<engine::ui::RichText>& line :
         {w.hud.gameOverMenu->finalScoreText, w.hud.gameOverMenu->totalCoinsText, w.hud.gameOverMenu->totalStyleText}) {
      ASSERT_TRUE(line);
      // Adds the line's full text to a failure message, since the three lines share the same
      // checks.
      SCOPED_TRACE(line->text());
      const engine::TextLayout& layout = line->layout();
      // As with the captions, a wrapped line could pass the width check, so the number of lines is
      // checked first.
      EXPECT_EQ(layout.lines.size(), 1u);
      EXPECT_LE(layout.size.x, line->gameObject()->GetComponent<engine::RectTransform>()->rect().size.x);
    }
  }
}

}  // namespace

namespace {

TEST(LocalizedScreensTest, EveryDefenceMoveCardFitsInBothLanguages) {
  using Type = WeaponProperties::TypeOfWeapon;
  // Two languages and four weapon types make eight worlds, each built anew because both choices
  // are made at construction.
  for (const char* language : {"en_US", "ru_RU"})
    for (Type type : {Type::LightSword, Type::HeavySword, Type::Katana, Type::Daggers}) {
      // The type appears as its enum number, so a failure reads as the language followed by a
      // digit.
      SCOPED_TRACE(std::string(language) + " " + std::to_string(int(type)));
      HudTestWorld w(type, 2.0f, [&](engine::Engine& e) { SetLanguage(e, language); });
      w.hud.pauseMenu->Pause();
      w.world.Step();
      engine::Transform* found = w.hud.pauseMenuUI->transform()->Find("Panel/DefenceMove/Description");
      ASSERT_TRUE(found);
      auto* text = found->gameObject()->GetComponent<engine::ui::RichText>();
      const engine::TextLayout& layout = text->layout();
      // The descriptions may wrap, so lines are not counted here: the whole block of text must fit
      // the box in both width and height.
      const glm::vec2 room = found->gameObject()->GetComponent<engine::RectTransform>()->rect().size;
      EXPECT_LE(layout.size.x, room.x);
      EXPECT_LE(layout.size.y, room.y) << text->text();
    }
}

}  // namespace

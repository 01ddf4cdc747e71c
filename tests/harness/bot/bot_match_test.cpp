#include <gtest/gtest.h>

#include <string>

#include "bot_world.h"
#include "content/arenas/arena_scenery.h"
#include "harness/bot/bot_session.h"
#include "engine/store/preferences.h"
#include "persistence/save.h"

namespace {

constexpr int kMaxMatchFrames = 8 * 60 * 60;
// Past this the fighter stops defending and striking, so a match that goes well still ends soon
// (a katana that keeps striking keeps the enemies stunned for longer than the cap).
constexpr int kDefendingFrames = 30 * 60;
constexpr int kGoldBefore = 37;

struct WeaponCase {
  const char* type;
  std::uint64_t seed;
};

class BotMatchTest : public ::testing::TestWithParam<WeaponCase> {
 protected:
  // Plays one match in a random arena to its game-over screen; false when it never came.
  bool PlayMatch(bot_test::BotWorld& w, content::bot::AutoplayBot& bot) {
    engine::Engine& e = w.engine();
    const size_t before = w.watch->matches().size();
    bot.settings().defend = true;
    bot.settings().strike = true;
    if (!e.OpenScene(ArenaSceneName(kArenaKinds[e.random().Range(0, 3)]))) return false;
    const auto over = [&] { return w.watch->matches().size() > before; };
    if (w.world->StepUntil(over, kDefendingFrames)) return true;
    bot.settings().defend = false;
    bot.settings().strike = false;
    return w.world->StepUntil(over, kMaxMatchFrames - kDefendingFrames);
  }
};

// The game-over texts and the stored gold agree with what the match master counted.
void ExpectSettled(const content::bot::MatchWatch::Match& match, int goldBefore, int goldAfter) {
  const content::bot::MatchOutcome& o = match.outcome;
  EXPECT_EQ(match.finalScoreText, "Final Score: " + std::to_string(o.kills));
  EXPECT_EQ(match.totalCoinsText, "Coins collected: <sprite=0>" + std::to_string(o.coins));
  EXPECT_EQ(match.totalStyleText, "Style Points: " + std::to_string(o.style) + "   Bonus coins: <sprite=0>" +
                                      std::to_string(o.style / 100));
  EXPECT_EQ(goldAfter, goldBefore + o.coins + o.style / 100);
}

TEST_P(BotMatchTest, PlaysToGameOverAndSettlesTheGold) {
  bot_test::BotWorld w(GetParam().seed);
  ASSERT_TRUE(w.content) << w.contentError;
  engine::Engine& e = w.engine();
  engine::PreferencesStore& store = engine::Preferences::Of(e);
  store.SetString(kLanguageKey, "en_US");
  store.SetInt(kGoldenCoinsAmountKey, kGoldBefore);
  ASSERT_TRUE(content::bot::EquipWeaponForRun(e, GetParam().type));
  content::bot::BotSettings settings;
  settings.skill = 0.5f;
  settings.seed = GetParam().seed;
  settings.keepPlaying = false;
  auto* bot = e.AddSystem<content::bot::AutoplayBot>(settings);

  ASSERT_TRUE(PlayMatch(w, *bot)) << "no game over within the cap";
  const content::bot::MatchWatch::Match first = w.watch->matches().back();
  EXPECT_GT(bot->swipes(), 5);
  EXPECT_GT(first.outcome.kills, 0) << "the bot struck enemies down";
  const int goldAfterFirst = store.GetInt(kGoldenCoinsAmountKey, -1);
  ExpectSettled(first, kGoldBefore, goldAfterFirst);

  // The next run starts from the stored gold.
  ASSERT_TRUE(PlayMatch(w, *bot)) << "no game over in the second run";
  ExpectSettled(w.watch->matches().back(), goldAfterFirst, store.GetInt(kGoldenCoinsAmountKey, -1));

  for (const engine::LogLine& line : w.world->log().Captured())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Weapons, BotMatchTest,
                         ::testing::Values(WeaponCase{"LightSword", 3}, WeaponCase{"HeavySword", 4},
                                           WeaponCase{"Katana", 5}, WeaponCase{"Daggers", 6}),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace

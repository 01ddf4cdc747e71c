/*
 * Lets the bot play the same two seeded matches at a given level and compares how well the blows
 * were blocked. PlayLike builds a fresh world for each arena, runs one match to its end and adds
 * the watch's counts to a Tally. The first test sets the tallies of two levels against each other;
 * the second asks PlayOfLevel alone and needs no engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "bot_world.h"
#include "content/arenas/arena_scenery.h"

namespace {

constexpr int kMaxMatchFrames = 8 * 60 * 60;

struct Tally {
  int blows = 0;
  int blocked = 0;
  double frames = 0.0;
  // No blows gives 0 instead of a division by zero; 30 blocked of 40 blows gives 0.75.
  double blockedShare() const { return blows ? double(blocked) / double(blows) : 0.0; }
};

// The same seeded matches (a forest and a castle) played like one kind of player.
Tally PlayLike(const char* level) {
  Tally tally;
  const ArenaKind arenas[] = {ArenaKind::Forest, ArenaKind::Castle};
  for (int i = 0; i < 2; ++i) {
    // Forest gets seed 21 and Castle 22 whatever the level, so two levels differ only in how the
    // bot plays.
    const std::uint64_t seed = 21 + std::uint64_t(i);
    bot_test::BotWorld w(seed);
    EXPECT_TRUE(w.content) << w.contentError;
    // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a value,
    // hence the explicit return.
    if (!w.content) return tally;
    content::bot::BotSettings settings;
    settings.seed = seed;
    settings.keepPlaying = false;
    settings.play = content::bot::PlayOfLevel(level);
    EXPECT_TRUE(settings.play) << level;
    w.engine().AddSystem<content::bot::AutoplayBot>(settings);
    EXPECT_TRUE(w.engine().OpenScene(ArenaSceneName(arenas[i])));
    EXPECT_TRUE(w.world->StepUntil([&] { return !w.watch->matches().empty(); }, kMaxMatchFrames)) << level;
    // front() on an empty list is undefined, so an unfinished match returns what was counted so
    // far.
    if (w.watch->matches().empty()) return tally;
    const content::bot::MatchWatch::Match& match = w.watch->matches().front();
    tally.blows += match.blows;
    tally.blocked += match.blowsBlocked;
    tally.frames += double(match.outcome.frames);
  }
  return tally;
}

TEST(BotLevelsTest, AStrongPlayerBlocksMoreOfTheBlowsThanANewOne) {
  const Tally beginner = PlayLike("new");
  const Tally strong = PlayLike("strong");
  ASSERT_GT(beginner.blows, 0);
  ASSERT_GT(strong.blows, 0);
  // The margin is 20 percentage points: with 0.30 for the new player, the strong one must block
  // more than 0.50.
  EXPECT_GT(strong.blockedShare(), beginner.blockedShare() + 0.2)
      << "new " << beginner.blocked << " of " << beginner.blows << ", strong " << strong.blocked << " of "
      << strong.blows;
  EXPECT_GE(strong.frames, beginner.frames) << "the strong player lasts at least as long";
}

TEST(BotLevelsTest, OnlyTheThreeKindsOfPlayerAreKnown) {
  for (const char* level : {"new", "average", "strong"}) EXPECT_TRUE(content::bot::PlayOfLevel(level)) << level;
  // "New" differs from a known level only in its capital, so the lookup must respect case.
  for (const char* level : {"", "expert", "New"}) EXPECT_FALSE(content::bot::PlayOfLevel(level)) << level;
  // Slower to answer a blow, more often missing it, and further off the combos, from strong to new.
  const content::bot::BotPlay beginner = *content::bot::PlayOfLevel("new");
  const content::bot::BotPlay average = *content::bot::PlayOfLevel("average");
  const content::bot::BotPlay strong = *content::bot::PlayOfLevel("strong");
  EXPECT_GT(beginner.reactionFrames, average.reactionFrames);
  EXPECT_GT(average.reactionFrames, strong.reactionFrames);
  EXPECT_GT(beginner.missedDefences, average.missedDefences);
  EXPECT_GT(average.missedDefences, strong.missedDefences);
  EXPECT_GT(beginner.offComboSwipes, average.offComboSwipes);
  EXPECT_GT(average.offComboSwipes, strong.offComboSwipes);
}

}  // namespace

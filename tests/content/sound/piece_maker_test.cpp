#include "content/sound/piece_maker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace content::sound {
namespace {

// Made a step at a time, a piece comes out as its function makes it at once, to the bit: the
// intro stops and fades, the game-over theme loops and folds its ring onto its start.
TEST(PieceMakerTest, APieceMadeStepByStepIsThePieceMadeAtOnce) {
  struct Case {
    std::string name;
    ComposedPiece (*compose)(std::uint64_t);
    std::vector<float> (*make)(std::uint64_t);
  };
  const Case cases[] = {{"intro", ComposeGameplayIntro, GameplayIntro},
                        {"game over", ComposeGameOverTheme, GameOverTheme}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::int16_t> atOnce = engine::ToPcm16(c.make(5));
    PieceMaker maker(c.compose(5));
    int steps = 0;
    while (maker.Step()) ++steps;
    EXPECT_TRUE(maker.Done());
    EXPECT_GT(steps, 100);
    const std::vector<std::int16_t> stepped = maker.TakePcm16();
    ASSERT_EQ(stepped.size(), atOnce.size());
    EXPECT_TRUE(stepped == atOnce);
    EXPECT_NE(engine::ToPcm16(c.make(6)), atOnce) << "the seed still matters";
  }
}

}  // namespace
}  // namespace content::sound

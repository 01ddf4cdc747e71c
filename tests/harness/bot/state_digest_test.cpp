#include <gtest/gtest.h>

#include <string>

#include "bot_world.h"
#include "engine/store/preferences.h"
#include "harness/bot/input_replayer.h"
#include "harness/bot/state_digest.h"
#include "persistence/save.h"

namespace {

const std::string kGolden = std::string(STEELWAVE_SOURCE_DIR) + "/tests/harness/bot/golden/castle_match.json";

// Replays `recording` from a fresh engine for `frames` frames and gives the fight's digest.
std::uint64_t DigestAfter(const content::bot::InputRecording& recording, int frames) {
  bot_test::BotWorld w(recording.seed);
  EXPECT_TRUE(w.content) << w.contentError;
  engine::Engine& e = w.engine();
  engine::Preferences::Of(e).SetString(kLanguageKey, "en_US");
  e.AddSystem<content::bot::InputReplayer>(recording);
  EXPECT_TRUE(e.OpenScene(recording.scene));
  w.world->Step(frames);
  return content::bot::StateDigest(e);
}

// The digest follows the fight: one recording gives one digest, the same recording with the
// player's input from frame 300 on left out gives another, and so does one frame less.
TEST(StateDigest, TellsTwoFightsApartAndOneFightFromItself) {
  content::bot::InputRecording recording;
  std::string error;
  ASSERT_TRUE(content::bot::InputRecording::Read(kGolden, recording, error)) << error;
  ASSERT_FALSE(recording.events.empty());
  constexpr int kFrames = 900;

  const std::uint64_t once = DigestAfter(recording, kFrames);
  EXPECT_EQ(DigestAfter(recording, kFrames), once);

  content::bot::InputRecording idle = recording;
  std::erase_if(idle.events, [](const content::bot::RecordedEvent& event) { return event.frame >= 300; });
  ASSERT_LT(idle.events.size(), recording.events.size());
  EXPECT_NE(DigestAfter(idle, kFrames), once);

  EXPECT_NE(DigestAfter(recording, kFrames - 1), once);
  EXPECT_EQ(content::bot::DigestText(0x00ab), "00000000000000ab");
}

}  // namespace

// The wave number under the kill score: "Wave 1" (or "Волна 1") from the arena's opening, one
// more each time the spawner closes a wave, and nothing else moves it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/hud/wave_label.h"
#include "enemies/wave_spawner.h"
#include "engine/store/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hud_test_world.h"

using hudtest::HudTestWorld;

namespace {

// An arena whose spawner is moved by hand. The language preference goes in through the callback
// given to the world's constructor, not after it, and spawner is borrowed from w.
struct Spawned {
  HudTestWorld w;
  WaveSpawner* spawner = nullptr;

  explicit Spawned(const char* language)
      : w(WeaponProperties::TypeOfWeapon::LightSword, 2.0f,
          [&](engine::Engine& e) { engine::Preferences::Of(e).SetString("Language", language); }) {
    spawner = w.spawner;
  }
  // The placeholder text makes a missing label fail a comparison instead of crashing. The wave
  // component itself is not guarded, which is why the first test asserts it before calling this.
  std::string Shown() const { return w.hud.wave->label ? w.hud.wave->label->text() : "<no label>"; }
  // Every state is held for one frame, so the label can see each change. Two assignments without a
  // step between them would hide the first.
  void Go(SpawnState state) {
    spawner->state = state;
    w.world.Step();
  }
};

TEST(WaveLabelTest, ShowsTheWaveInTheChosenLanguageAndFitsItsBox) {
  struct Case {
    const char* language;
    const char* first;
    const char* second;
    const char* hundredth;
  };
  for (const Case& c : {Case{"en_US", "Wave 1", "Wave 2", "Wave 100"}, Case{"ru_RU", "Волна 1", "Волна 2", "Волна 100"}}) {
    SCOPED_TRACE(c.language);
    Spawned s(c.language);
    ASSERT_TRUE(s.w.hud.wave);
    EXPECT_EQ(s.Shown(), c.first);
    // One whole wave is SPAWNING, WAITING, COUNTING, and it is the step from WAITING to COUNTING
    // that raises the number from 1 to 2.
    s.Go(SpawnState::SPAWNING);
    s.Go(SpawnState::WAITING);
    s.Go(SpawnState::COUNTING);
    EXPECT_EQ(s.Shown(), c.second);
    // The label already reads 2, so the 98 passes from 3 to 100 close 98 more waves and end at
    // 100.
    for (int wave = 3; wave <= 100; ++wave) {
      s.Go(SpawnState::SPAWNING);
      s.Go(SpawnState::WAITING);
      s.Go(SpawnState::COUNTING);
    }
    EXPECT_EQ(s.Shown(), c.hundredth);
    // Checked at three digits, the longest text of the case: it must not wrap, nor be wider than
    // the rectangle of its own object.
    const engine::TextLayout& layout = s.w.hud.wave->label->layout();
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_LE(layout.size.x, s.w.hud.wave->gameObject()->GetComponent<engine::RectTransform>()->rect().size.x);
  }
}

TEST(WaveLabelTest, OnlyAClosedWaveCountsUp) {
  struct Case {
    const char* what;
    std::vector<SpawnState> states;
    int wave;
  };
  using S = SpawnState;
  // The expected number is one plus the times COUNTING follows WAITING. COUNTING with no wave
  // before it adds nothing, and COUNTING repeated over three frames adds one, because the change
  // counts and not the state.
  const Case cases[] = {
      {"the pause before the first wave", {S::COUNTING, S::COUNTING}, 1},
      {"the first wave being spawned", {S::SPAWNING}, 1},
      {"its enemies still standing", {S::SPAWNING, S::WAITING, S::WAITING}, 1},
      {"the first wave closed", {S::SPAWNING, S::WAITING, S::COUNTING}, 2},
      {"the second wave under way", {S::SPAWNING, S::WAITING, S::COUNTING, S::SPAWNING, S::WAITING}, 2},
      {"two waves closed", {S::SPAWNING, S::WAITING, S::COUNTING, S::SPAWNING, S::WAITING, S::COUNTING}, 3},
      {"a pause held over frames counts once", {S::SPAWNING, S::WAITING, S::COUNTING, S::COUNTING, S::COUNTING}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spawned s("en_US");
    for (SpawnState state : c.states) s.Go(state);
    EXPECT_EQ(s.w.hud.wave->wave(), c.wave);
    EXPECT_EQ(s.Shown(), "Wave " + std::to_string(c.wave));
  }
}

}  // namespace

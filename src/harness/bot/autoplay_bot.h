#pragma once
// Plays the arena the way a person does: it looks at the scene (the fighter, the enemies and
// their attacks, the coins, the equipped weapon's combo table) and answers only through touches
// posted to engine::Input at the on-screen controls' positions, and swipes drawn as real touch
// drags. Added to an engine as a system; --autoplay, the end-to-end tests and the soak use it.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "harness/bot/input_recording.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace content::bot {

// How one kind of player plays: how late a blow is answered, how often a defence is missed
// altogether and how often a swipe strays from the combo table.
struct BotPlay {
  int reactionFrames = 0;
  float missedDefences = 0.0f;  // chance, per blow seen coming
  float offComboSwipes = 0.0f;  // chance, per swipe
  float wobble = 0.0f;          // pixels a swipe's steps stray off its line
};

// The players --autoplay can play like: "new", "average" or "strong"; none for another name.
std::optional<BotPlay> PlayOfLevel(std::string_view level);

struct BotSettings {
  // 0 plays badly (slow reactions, wrong swipes, missed defences); 1 plays as well as it can.
  float skill = 0.8f;
  // A kind of player to play like; when set, it is used instead of skill in a match.
  std::optional<BotPlay> play;
  // Seeds the bot's own choices; the game's random generator is never drawn from.
  std::uint64_t seed = 1;
  // Whether it defends at all (tests let the fighter die by turning this off).
  bool defend = true;
  // Whether it strikes (with defend off, a test's fighter then stands and falls).
  bool strike = true;
  // Presses Restart on the game-over screen to play another match.
  bool keepPlaying = true;
};

class AutoplayBot : public engine::EngineSystem {
 public:
  explicit AutoplayBot(BotSettings settings = {});

  BotSettings& settings() { return settings_; }
  // Every event the bot posts is appended here too (null: not recorded).
  void Record(InputRecording* recording) { recording_ = recording; }
  // Gestures performed so far, for tests.
  int swipes() const { return swipes_; }
  int defences() const { return defences_; }

  // Decides at the end of each frame; the touches take effect at the next frame's start.
  void EndFrame(engine::Engine& engine) override;

 private:
  using Frame = std::vector<RecordedEvent>;
  enum class Control { WalkLeft, WalkRight, Dash, Block, Parry, Evasion, Restart, Count };
  struct Sight;

  void Decide(engine::Engine& engine);
  void PlayGameOver(engine::Engine& engine);
  // The tutorial's lessons (autoplay_tutorial.cpp); false when the scene holds no tutorial.
  bool PlayTutorial(engine::Engine& engine);
  // In the main menu: presses Play after a moment; false elsewhere.
  bool PlayMainMenu(engine::Engine& engine);
  void TapAt(glm::vec2 at);
  void Defend(engine::Engine& engine, const Sight& sight);
  void Attack(engine::Engine& engine, const Sight& sight);
  void WalkToward(engine::Engine& engine, float dx);

  bool ControlCentre(engine::Engine& engine, Control control, glm::vec2& centre);
  void Tap(engine::Engine& engine, Control control);
  void Turn(engine::Engine& engine, bool toRight);
  void SwipeToward(engine::Engine& engine, glm::vec2 direction);
  void PressHold(engine::Engine& engine, Control control);
  void ReleaseHold();
  void Queue(Frame frame) { queue_.push_back(std::move(frame)); }
  RecordedEvent Event(RecordedEvent::Kind kind, glm::vec2 at) const;
  bool Chance(float probability);
  BotPlay Play() const;

  BotSettings settings_;
  engine::Random random_;
  InputRecording* recording_ = nullptr;
  std::deque<Frame> queue_;
  // The control held down (walk or block), where it was pressed.
  bool holding_ = false;
  Control held_ = Control::Count;
  glm::vec2 heldAt_{0.0f};
  int threatFrames_ = 0;
  int calmFrames_ = 0;
  // Frames the block has been held without a break, and frames left of a counter-attack after it.
  int blockFrames_ = 0;
  int counterFrames_ = 0;
  bool threatIgnored_ = false;
  int gameOverFrames_ = 0;
  int swipes_ = 0;
  int defences_ = 0;
  engine::Ref<engine::GameObject> fighterSeen_;
  int settleFrames_ = 0;
  float lastX_ = 0.0f;
  int driftFrames_ = 0;
  // Frames the tutorial's current pop-up button has been in sight (read before it is pressed).
  int readingFrames_ = 0;
  // The attack lesson in which the bot last swiped.
  int swipedInStep_ = -1;
  int swipeWaitFrames_ = 0;
  int menuFrames_ = 0;
};

}  // namespace content::bot

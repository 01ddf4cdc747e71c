#pragma once
// The arena HUD's wave number ("Wave 3" / "Волна 3"): the wave under way, or during the pause
// before a wave the one about to come. It counts the waves the match master's spawner closes, so
// the number keeps rising once the table's last wave repeats. On the HUD's wave label.

#include <string>

#include "engine/core/behaviour.h"

class WaveSpawner;
enum class SpawnState;
namespace engine::ui {
class Text;
}

class WaveLabel : public engine::Behaviour {
  ENGINE_COMPONENT(WaveLabel)

 public:
  // The caption in the "PauseMenu" language table; the number follows it.
  static constexpr int kCaptionEntry = 3;
  static constexpr const char* kFallbackCaption = "Wave ";

  engine::Ref<WaveSpawner> spawner;
  engine::Ref<engine::ui::Text> label;

  int wave() const { return wave_; }
  // The caption of the language loaded now followed by `wave`.
  static std::string Caption(int wave);

  void Start() override;
  // After every frame's updates, once the spawner has settled its state for the frame.
  void LateUpdate() override;

 private:
  void Show();

  int wave_ = 1;
  int lastState_ = -1;
};

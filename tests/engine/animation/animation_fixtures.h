#pragma once
// Test parts for the animation tests: a behaviour that journals the animation events it receives,
// a visual that records colour, sprite and fill, and sprite tokens (the animator only compares
// sprite handles, it never looks inside one).

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animated_visual.h"
#include "engine/core/behaviour.h"

namespace animtest {

class EventJournal : public engine::Behaviour {
  ENGINE_COMPONENT(EventJournal)

 public:
  std::vector<std::string> lines;

  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }

  void Hit() { lines.push_back("Hit"); }
  void Mark() { lines.push_back("Mark"); }
  void Start0() { lines.push_back("Start0"); }
  void Footstep(int value) { lines.push_back("Footstep " + std::to_string(value)); }
  void Shake(float amount) { lines.push_back("Shake " + std::to_string(int(amount * 100.0f))); }
  void PlaySound(const std::string& sound) { lines.push_back("PlaySound " + sound); }
  void HideSelf() {
    lines.push_back("HideSelf");
    gameObject()->SetActive(false);
  }
};

class TestVisual : public engine::Component, public engine::AnimatedVisual {
  ENGINE_COMPONENT(TestVisual)

 public:
  glm::vec4 color{1.0f};
  std::shared_ptr<const engine::Sprite> sprite;
  float fill = 1.0f;
  int colorWrites = 0;

  glm::vec4 AnimatedColor() const override { return color; }
  void SetAnimatedColor(const glm::vec4& value) override {
    color = value;
    ++colorWrites;
  }
  std::shared_ptr<const engine::Sprite> AnimatedSprite() const override { return sprite; }
  void SetAnimatedSprite(const std::shared_ptr<const engine::Sprite>& value) override { sprite = value; }
  float AnimatedFill() const override { return fill; }
  void SetAnimatedFill(float value) override { fill = value; }
};

// A distinct sprite handle; engine::Sprite itself belongs to the renderer.
inline std::shared_ptr<const engine::Sprite> SpriteToken() {
  auto owner = std::make_shared<int>(0);
  return std::shared_ptr<const engine::Sprite>(owner, reinterpret_cast<const engine::Sprite*>(owner.get()));
}

}  // namespace animtest

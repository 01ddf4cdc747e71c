#pragma once
// What an animation clip can change on a drawn thing besides its transform: colour, sprite and the
// fill amount of a filled image. Sprite renderers and user-interface images implement it; an
// Animator finds it on each animated object once, when it binds its clips.

#include <memory>

#include <glm/glm.hpp>

namespace engine {

struct Sprite;

class AnimatedVisual {
 public:
  virtual ~AnimatedVisual() = default;

  // Colour as linear RGBA, each 0-1.
  virtual glm::vec4 AnimatedColor() const = 0;
  virtual void SetAnimatedColor(const glm::vec4& color) = 0;
  // The sprite drawn; may be null.
  virtual std::shared_ptr<const Sprite> AnimatedSprite() const = 0;
  virtual void SetAnimatedSprite(const std::shared_ptr<const Sprite>& sprite) = 0;
  // Fill amount of a filled image, 0-1; things that do not fill ignore it.
  virtual float AnimatedFill() const { return 1.0f; }
  virtual void SetAnimatedFill(float /*amount*/) {}
};

}  // namespace engine

#pragma once
// A colour that changes over 0..1 (a particle's life): colour keys and alpha keys, each sorted by
// time, interpolated linearly and held flat before the first and after the last key. Particle
// effects read and replace whole gradients (the dash effect takes the weapon trail's colours).

#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct GradientColorKey {
  glm::vec3 color{1.0f};
  float time = 0.0f;  // 0..1
  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;  // 0..1
  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class Gradient {
 public:
  // Opaque white throughout.
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  // Keys are kept sorted by time; an empty list reads as white or as opaque.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // RGBA at time t (clamped to 0..1).
  glm::vec4 Evaluate(float t) const;

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> colorKeys_{{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}};
  std::vector<GradientAlphaKey> alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace engine

/*
 * Sorts colour and alpha keys by time when they are set, so that evaluation can scan each list
 * forwards and blend the two keys around t. The lists are sampled separately and need not share
 * key times.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {

namespace {
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const float span = b.time - a.time;
      // With keys at 0.2 and 0.8, t = 0.35 gives f = 0.15 / 0.6 = 0.25, a quarter of the way from
      // a to b.
      const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
      return get(a) + (get(b) - get(a)) * f;
    }
  }
  return get(keys.back());
}
}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
  // Stable, so keys with equal times keep the order given.
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

glm::vec4 Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  const glm::vec3 rgb = Sample(colorKeys_, t, glm::vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
  const float alpha = Sample(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return glm::vec4(rgb, alpha);
}

}  // namespace engine

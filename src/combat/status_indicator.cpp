/*
 * Turns health into the fill's horizontal scale: 30 out of 120 gives 0.25.
 */
#include "combat/status_indicator.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

void StatusIndicator::Start() {
  if (!healthBarRect) log().Error("STATUS INDICATOR: No health bar object referenced");
}

void StatusIndicator::SetHealth(int _cur, int _max) {
  if (!healthBarRect) return;
  // A maximum of zero or less shows an empty bar instead of dividing by it.
  const float fraction = _max > 0 ? float(_cur) / float(_max) : 0.0f;
  const glm::vec3 scale = healthBarRect->localScale();
  healthBarRect->localScale({fraction, scale.y, scale.z});
}

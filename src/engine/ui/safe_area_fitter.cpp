/*
 * Stretches a rectangle over its parent and shrinks it by the safe-area insets, converted to
 * canvas pixels.
 */
#include "engine/ui/safe_area_fitter.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void SafeAreaFitter::ApplyLayout(UiSystem& ui) {
  RectTransform* rect = rectTransform();
  if (!rect) return;
  const Canvas* canvas = GetComponentInParent<Canvas>(true);
  const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  // Screen pixels to the canvas pixels this rectangle is measured in.
  const SafeAreaInsets insets = ui.safeAreaInsets();
  const glm::vec2 lowerLeft = glm::vec2(insets.left, insets.bottom) / scale;
  const glm::vec2 upperRight = glm::vec2(insets.right, insets.top) / scale;
  SetAnchors(*rect, {0.0f, 0.0f}, {1.0f, 1.0f});
  SetSizeDelta(*rect, -(lowerLeft + upperRight));
  // The pivot shifts by its share of the lost size: insets of 40 left and 20 right with pivot 0.5
  // give 40 - 30 = 10, and a size delta of -60.
  SetAnchoredPosition(*rect, lowerLeft - rect->pivot() * (lowerLeft + upperRight));
}

}  // namespace engine::ui

#pragma once
// Places its rectangle by the screen's aspect (width / height): a placement is given for a few
// aspects (a 4:3 tablet, a 16:9 desktop, a 21:9 phone) and the screen's aspect picks the
// placement between the two nearest, blended in proportion; outside the range the nearest end
// holds. Menus use it to keep their panels and buttons where a thumb reaches on every screen.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/layout_controller.h"

namespace engine::ui {

struct AspectPlacement {
  float aspect = 16.0f / 9.0f;  // width / height
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 anchoredPosition{0.0f};  // canvas pixels
  glm::vec2 sizeDelta{100.0f};       // canvas pixels
};

class AspectAnchors : public LayoutController {
  ENGINE_COMPONENT(AspectAnchors)

 public:
  // The screens the game is made for.
  static constexpr float kTablet = 4.0f / 3.0f;
  static constexpr float kDesktop = 16.0f / 9.0f;
  static constexpr float kTallPhone = 19.5f / 9.0f;
  static constexpr float kWidestPhone = 21.0f / 9.0f;

  AspectAnchors() = default;

  const std::vector<AspectPlacement>& placements() const { return placements_; }
  // Kept sorted by aspect.
  void placements(std::vector<AspectPlacement> value);
  void AddPlacement(const AspectPlacement& placement);

  // The placement for a screen of this aspect.
  AspectPlacement PlacementFor(float aspect) const;

  int layoutPass() const override { return 1; }
  void ApplyLayout(UiSystem& ui) override;

 private:
  std::vector<AspectPlacement> placements_;
};

}  // namespace engine::ui

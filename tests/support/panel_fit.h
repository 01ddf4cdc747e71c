#pragma once
// A look test's eye on a laid-out panel: every control the player can press and every label or
// image that takes pointers must lie inside the panel, the panel inside the screen, no two
// controls may cover each other, and each control must be at least a finger's size. It walks the
// panel's widget tree as it stands after a frame, so it works on any panel of any screen, headless.
//
//   for (const std::string& fault : testsupport::PanelFitFaults(*panel, 64.0f)) ADD_FAILURE() << fault;

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace testsupport {

// Screen pixels, x and y up: min and max corners.
struct ScreenBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

inline ScreenBox BoxOf(const engine::RectTransform& rect) {
  const engine::ui::ClipRect extent = engine::ui::ScreenExtent(rect);
  return {{extent.x, extent.y}, {extent.x + extent.z, extent.y + extent.w}};
}

inline ScreenBox Intersect(const ScreenBox& a, const ScreenBox& b) {
  return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// Path of the object below the panel, for the messages.
inline std::string PathBelow(const engine::GameObject& o, const engine::GameObject& panel) {
  std::string path = o.name();
  for (const engine::Transform* t = o.transform()->parent(); t && t->gameObject() != &panel; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

// The text's start for a message, cut between letters.
inline std::string Opening(const std::string& text, std::size_t bytes = 40) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes) + "...";
}

inline std::string Describe(const ScreenBox& b) {
  char text[96];
  std::snprintf(text, sizeof text, "[%.0f,%.0f - %.0f,%.0f] (%.0f x %.0f)", b.min.x, b.min.y, b.max.x, b.max.y,
                b.size().x, b.size().y);
  return text;
}

// What is wrong with the panel's layout as it stands; empty when every control fits. Controls
// are the active, enabled selectables (buttons, toggles, dropdowns): inside the panel, at least
// minTargetPixels on each side, none overlapping another (a control inside another, as a
// toggle's box in its row, is part of it). Raycast-target graphics and labels must lie inside
// the panel too, and a label's text inside its own rectangle. Under a mask (a scroll view) only
// the part inside the mask counts. `slack` screen pixels of overlap or overhang are forgiven
// (rounding of anchors).
inline std::vector<std::string> PanelFitFaults(engine::GameObject& panel, float minTargetPixels,
                                               float slack = 0.5f) {
  std::vector<std::string> faults;
  const engine::RectTransform* panelRect = engine::RectTransform::Of(panel.transform());
  if (!panelRect || !panel.activeInHierarchy()) {
    faults.push_back(panel.name() + " is not a shown panel");
    return faults;
  }
  const ScreenBox outer = BoxOf(*panelRect);
  auto inside = [&](const ScreenBox& b, const ScreenBox& room) {
    return b.min.x >= room.min.x - slack && b.min.y >= room.min.y - slack && b.max.x <= room.max.x + slack &&
           b.max.y <= room.max.y + slack;
  };
  const engine::RectTransform* screen = panelRect;
  while (const engine::RectTransform* up = engine::RectTransform::Of(screen->parent())) screen = up;
  if (!inside(outer, BoxOf(*screen)))
    faults.push_back(panel.name() + " " + Describe(outer) + " leaves the screen " + Describe(BoxOf(*screen)));

  struct Control {
    const engine::GameObject* object;
    ScreenBox box;
  };
  std::vector<Control> controls;
  // Depth first, carrying the mask's clip down.
  struct Visit {
    const engine::Transform* t;
    bool clipped;
    ScreenBox clip;
  };
  std::vector<Visit> stack;
  for (const engine::Transform* child : panel.transform()->children()) stack.push_back({child, false, {}});
  while (!stack.empty()) {
    Visit v = stack.back();
    stack.pop_back();
    engine::GameObject* o = const_cast<engine::GameObject*>(v.t->gameObject());
    if (!o->activeInHierarchy()) continue;
    const engine::RectTransform* rect = engine::RectTransform::Of(v.t);
    if (!rect) continue;
    ScreenBox box = BoxOf(*rect);
    if (v.clipped) box = Intersect(box, v.clip);
    const bool hidden = v.clipped && box.empty();
    if (!hidden) {
      const auto* selectable = o->GetComponent<engine::ui::Selectable>();
      const auto* graphic = o->GetComponent<engine::ui::Graphic>();
      const bool control = selectable && selectable->isActiveAndEnabled();
      const bool shown = graphic && graphic->enabled() &&
                         (graphic->raycastTarget() || dynamic_cast<const engine::ui::Text*>(graphic));
      if ((control || shown) && !inside(box, outer))
        faults.push_back(PathBelow(*o, panel) + " " + Describe(box) + " leaves " + panel.name() + " " +
                         Describe(outer));
      if (auto* text = dynamic_cast<engine::ui::Text*>(o->GetComponent<engine::ui::Graphic>());
          text && text->enabled() && !text->text().empty()) {
        const glm::vec2 room = rect->rect().size;
        const engine::TextLayout& layout = text->layout();
        const glm::vec2 used = layout.size;
        // Canvas pixels; a pixel or two of a glyph's side bearing is no overflow, nor one line's
        // leading above and below its letters.
        if (used.x > room.x + 2.0f || (layout.lines.size() > 1 && used.y > room.y + 2.0f))
          faults.push_back(PathBelow(*o, panel) + " text \"" + Opening(text->text()) + "\" takes " +
                           std::to_string(int(used.x)) + " x " + std::to_string(int(used.y)) + " of " +
                           std::to_string(int(room.x)) + " x " + std::to_string(int(room.y)));
      }
      if (control) {
        if (box.size().x + slack < minTargetPixels || box.size().y + slack < minTargetPixels)
          faults.push_back(PathBelow(*o, panel) + " " + Describe(box) + " is smaller than " +
                           std::to_string(int(minTargetPixels)) + " px");
        controls.push_back({o, box});
      }
    }
    bool clipped = v.clipped;
    ScreenBox clip = v.clip;
    if (o->GetComponent<engine::ui::RectMask>()) {
      const ScreenBox mask = BoxOf(*rect);
      clip = clipped ? Intersect(clip, mask) : mask;
      clipped = true;
    }
    for (const engine::Transform* child : v.t->children()) stack.push_back({child, clipped, clip});
  }

  auto within = [](const engine::GameObject* inner, const engine::GameObject* outerObject) {
    for (const engine::Transform* t = inner->transform()->parent(); t; t = t->parent())
      if (t->gameObject() == outerObject) return true;
    return false;
  };
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Control& a = controls[i];
      const Control& b = controls[j];
      if (within(a.object, b.object) || within(b.object, a.object)) continue;
      const ScreenBox common = Intersect(a.box, b.box);
      if (common.size().x > slack && common.size().y > slack)
        faults.push_back(PathBelow(*a.object, panel) + " " + Describe(a.box) + " overlaps " +
                         PathBelow(*b.object, panel) + " " + Describe(b.box));
    }
  return faults;
}

}  // namespace testsupport

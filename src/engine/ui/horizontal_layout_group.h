#pragma once
// Lines up its active children from left to right, each at its own size, with padding and
// spacing: a row of icons. With fitWidth the rectangle grows or shrinks to hold the row (a scroll
// view's content). Children are anchored to the left edge at the chosen height.

#include <glm/glm.hpp>

#include "engine/ui/layout_controller.h"

namespace engine::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class VerticalPlacement { Top, Middle, Bottom };

class HorizontalLayoutGroup : public LayoutController {
  ENGINE_COMPONENT(HorizontalLayoutGroup)

 public:
  HorizontalLayoutGroup() = default;

  Padding padding() const { return padding_; }
  void padding(Padding value) { padding_ = value; }
  // Canvas pixels between neighbours.
  float spacing() const { return spacing_; }
  void spacing(float value) { spacing_ = value; }
  VerticalPlacement childPlacement() const { return placement_; }
  void childPlacement(VerticalPlacement value) { placement_ = value; }
  bool fitWidth() const { return fitWidth_; }
  void fitWidth(bool value) { fitWidth_ = value; }

  // The width the row takes, padding included, as last laid out.
  float rowWidth() const { return rowWidth_; }

  int layoutPass() const override { return 2; }
  void ApplyLayout(UiSystem& ui) override;

 private:
  Padding padding_;
  float spacing_ = 0.0f;
  VerticalPlacement placement_ = VerticalPlacement::Middle;
  bool fitWidth_ = false;
  float rowWidth_ = 0.0f;
};

}  // namespace engine::ui

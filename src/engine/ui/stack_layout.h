#pragma once
// Lays its active children one after another inside its rectangle less the padding: rows from
// the top (Column) or columns from the left (Row); a switched-off child leaves no gap. Along the
// axis a child keeps its own size, or with divide the inner length is shared equally among the
// children (at most maxExtent each). Across the axis a child fills the inner rectangle, or keeps
// its own size in the middle. With fit the rectangle grows or shrinks along the axis to hold the
// children. With wrap a child that would pass the end starts a new line beside the last (a
// column of rows flows into a second column), the lines sharing the inner rectangle across the
// axis equally. Menus build their panels from these, so a panel holds its controls on every screen
// and a new row is one more child.

#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_controller.h"

namespace engine::ui {

enum class LayoutAxis { Column, Row };

class StackLayout : public LayoutController {
  ENGINE_COMPONENT(StackLayout)

 public:
  StackLayout() = default;

  LayoutAxis axis() const { return axis_; }
  void axis(LayoutAxis value) { axis_ = value; }
  Padding padding() const { return padding_; }
  void padding(Padding value) { padding_ = value; }
  // Canvas pixels between neighbours.
  float spacing() const { return spacing_; }
  void spacing(float value) { spacing_ = value; }
  // Share the inner length equally instead of each child keeping its own.
  bool divide() const { return divide_; }
  void divide(bool value) { divide_ = value; }
  // With divide: the most a child takes along the axis, canvas pixels; 0 for no limit.
  float maxExtent() const { return maxExtent_; }
  void maxExtent(float value) { maxExtent_ = value; }
  // Across the axis: fill the inner rectangle (true) or keep the child's own size, centred.
  bool stretchAcross() const { return stretchAcross_; }
  void stretchAcross(bool value) { stretchAcross_ = value; }
  // The children as a block in the middle of the inner length rather than from its start.
  bool centred() const { return centred_; }
  void centred(bool value) { centred_ = value; }
  bool fit() const { return fit_; }
  void fit(bool value) { fit_ = value; }
  // Flow into further lines; divide and fit are not used with it.
  bool wrap() const { return wrap_; }
  void wrap(bool value) { wrap_ = value; }
  // Canvas pixels between wrapped lines; below 0, the spacing.
  float lineSpacing() const { return lineSpacing_ < 0.0f ? spacing_ : lineSpacing_; }
  void lineSpacing(float value) { lineSpacing_ = value; }

  // The length the children take along the axis, padding included, as last laid out (the
  // longest line's when wrapping).
  float contentLength() const { return contentLength_; }
  // How many lines the children took, as last laid out.
  int lines() const { return lines_; }

  int layoutPass() const override { return 2; }
  void ApplyLayout(UiSystem& ui) override;

 private:
  LayoutAxis axis_ = LayoutAxis::Column;
  Padding padding_;
  float spacing_ = 0.0f;
  bool divide_ = false;
  float maxExtent_ = 0.0f;
  bool stretchAcross_ = true;
  bool centred_ = false;
  bool fit_ = false;
  bool wrap_ = false;
  float lineSpacing_ = -1.0f;
  float contentLength_ = 0.0f;
  int lines_ = 0;
};

}  // namespace engine::ui

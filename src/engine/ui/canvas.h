#pragma once
// The root of a user-interface tree. It scales its rectangle from a 1920 x 1080 reference
// resolution to the screen, matching width and height halfway, and places it over the whole
// screen, so every widget below it has its world position in screen pixels. Canvases with a
// higher sort order are drawn later, on top, and take pointers first. A canvas below another
// (a dropdown's open list) keeps its place and size in that tree but draws its part of the tree
// at its own sort order.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/draw_source.h"
#include "engine/ui/ui_roles.h"

namespace engine {
class RectTransform;
class RenderSystem;
}  // namespace engine

namespace engine::ui {

class FocusHandler;
class Graphic;
class UiSystem;

// How the canvas scale follows the screen. MatchWidthOrHeight blends the two ratios (see
// matchWidthOrHeight); Expand takes the smaller one, so the whole reference rectangle fits on
// any screen and a layout that holds at the reference holds from 4:3 to 21:9.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component, public DrawSource {
  ENGINE_COMPONENT(Canvas)

 public:
  static constexpr glm::vec2 kReferenceResolution{1920.0f, 1080.0f};

  Canvas() { AddRoles(kCanvasRole); }
  // A copy is registered nowhere until it is active itself.
  Canvas(const Canvas& other);
  ~Canvas() override;

  int sortOrder() const { return sortOrder_; }
  void sortOrder(int value) { sortOrder_ = value; }
  glm::vec2 referenceResolution() const { return referenceResolution_; }
  void referenceResolution(glm::vec2 value) { referenceResolution_ = value; }
  // 0 matches the width, 1 the height; the scale is exp(lerp(ln(w / rw), ln(h / rh), match)).
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void matchWidthOrHeight(float value) { matchWidthOrHeight_ = value; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void screenMatchMode(ScreenMatchMode value) { screenMatchMode_ = value; }
  // Canvas pixels to screen pixels, as last applied.
  float scaleFactor() const { return scaleFactor_; }

  static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match,
                        ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
  // Sizes and places the canvas rectangle over a screen of this many pixels, then lays out the
  // tree below it. A nested canvas only takes the scale of the canvas above it.
  void ApplyScreen(glm::vec2 screenPixels);
  RectTransform* rectTransform() const;

  // The quads of every active widget below, in drawing order (parents before children, siblings
  // in order), as screen-space items of this canvas's sort order.
  void CollectDrawItems(DrawList& list, const RenderContext& context) override;
  void AppendDrawItems(DrawList& list, TextureStore* textures);
  // The active graphics below, in drawing order; only raycast targets when asked. The parts of the
  // tree under a nested canvas belong to that canvas.
  void CollectGraphics(std::vector<Graphic*>& out, bool raycastTargetsOnly) const;
  // The topmost raycast target of this canvas under the screen point, inside its masks, or null.
  Graphic* RaycastTopmost(glm::vec2 screenPoint) const;
  // The components below that can hold the keyboard focus now, in tree order.
  void CollectFocusables(std::vector<FocusHandler*>& out) const;

  // Order among canvases of equal sort order: the order in which they became active.
  std::uint64_t activationSequence() const { return activationSequence_; }

  void OnEngineActiveChanged(bool active) override;

 private:
  void Unregister();

  int sortOrder_ = 0;
  glm::vec2 referenceResolution_ = kReferenceResolution;
  float matchWidthOrHeight_ = 0.5f;
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float scaleFactor_ = 1.0f;
  std::uint64_t activationSequence_ = 0;
  UiSystem* uiSystem_ = nullptr;
  RenderSystem* renderSystem_ = nullptr;
};

}  // namespace engine::ui

#pragma once
// A user-interface picture: a sprite (or the plain white texture) stretched over its rectangle,
// tinted by its colour. A filled image shows only part of itself, by an amount 0-1: from the left
// (horizontal) or clockwise from the top (radial), as the cooldown overlays and bars use it. A
// sliced image keeps its sprite's borders at their own size and stretches only the middle, so one
// rounded panel serves every size of box.

#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Radial360 };

class Image : public Graphic {
  ENGINE_COMPONENT(Image)

 public:
  Image() = default;

  // Null draws the plain colour.
  const SpritePtr& sprite() const { return sprite_; }
  void sprite(SpritePtr value) { sprite_ = std::move(value); }
  // A region of a texture as the picture (uv with v up, size in texture pixels).
  void SetTextureRegion(TextureId texture, UvRect uv, glm::vec2 pixelSize);

  ImageType type() const { return type_; }
  void type(ImageType value) { type_ = value; }
  FillMethod fillMethod() const { return fillMethod_; }
  void fillMethod(FillMethod value) { fillMethod_ = value; }
  // Held within 0-1; used when the type is Filled.
  float fillAmount() const { return fillAmount_; }
  void fillAmount(float value);

  std::shared_ptr<const Sprite> AnimatedSprite() const override { return sprite_; }
  void SetAnimatedSprite(const std::shared_ptr<const Sprite>& value) override { sprite_ = value; }
  float AnimatedFill() const override { return fillAmount_; }
  void SetAnimatedFill(float amount) override { fillAmount(amount); }
  // For Sliced: the sprite's border widths in its pixels (left, bottom, right, top), drawn at one
  // canvas pixel each, shrunk evenly when the rectangle is smaller than the borders.
  glm::vec4 sliceBorder() const { return sliceBorder_; }
  void sliceBorder(glm::vec4 pixels) { sliceBorder_ = pixels; }
  // For Simple: a part of the picture that shows nothing (fractions x0, y0, x1, y1 from its
  // bottom-left), left undrawn: the image is drawn as the frame of four quads around it, so a
  // full-screen border fills only its band. Empty (the default) draws the whole quad.
  glm::vec4 clearMiddle() const { return clearMiddle_; }
  void clearMiddle(glm::vec4 fractions) { clearMiddle_ = fractions; }
  // Keeps the sprite's proportions, centred in the rectangle.
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool value) { preserveAspect_ = value; }

  void AppendDrawItems(DrawList& list, const DrawContext& context) override;

 private:
  Rect DrawnRect() const;
  void AppendSliced(DrawList& list, const DrawContext& context, glm::vec4 color);

  SpritePtr sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
  glm::vec4 sliceBorder_{0.0f};
  glm::vec4 clearMiddle_{0.0f};
};

}  // namespace engine::ui

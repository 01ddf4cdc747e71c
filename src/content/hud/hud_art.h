#pragma once
// The arena HUD's painted pictures: control discs and their icons, the health bar, the damage
// vignette, the coin, menu panels and buttons. Painted once per arena into one atlas whose pages
// become textures of the render system; BuildArenaHud takes its sprites from here.

#include <string_view>
#include <vector>

#include "engine/paint/atlas_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace hud {

class HudArt {
 public:
  // Paints every picture and uploads the pages to `textures`; with no store (a headless engine
  // without rendering) the sprites are still made, on texture id 0, so the layout is the same.
  static HudArt Paint(engine::TextureStore* textures);

  // The sprite of a painted picture, or null with a log line for an unknown name.
  engine::SpritePtr Get(std::string_view name) const;
  // The middle of the "vignette" picture that shows nothing (fractions x0, y0, x1, y1).
  static glm::vec4 VignetteClearMiddle();

 private:
  engine::Atlas atlas_;
  std::vector<engine::TextureId> pages_;
};

}  // namespace hud

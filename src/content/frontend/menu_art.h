#pragma once
// The front end's painted pictures: the menu icons (play, trophy, crossed swords, gear, back,
// privacy shield, no-signal, sign-in, language globe, the toggles' box and check), the title's sword emblem and the soft
// ember the menu's particles draw. Painted once per engine into an atlas of the render system;
// the menu and launch scenes take their sprites from here and the HUD's panels and buttons from
// HudArt.

#include <string_view>
#include <vector>

#include "content/hud/hud_art.h"
#include "engine/paint/atlas_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
class Engine;
}

namespace content::menus {

class MenuArt {
 public:
  // The engine's pictures, painted the first time they are asked for.
  static const MenuArt& Of(engine::Engine& engine);

  // A painted picture, or null for an unknown name.
  engine::SpritePtr Get(std::string_view name) const;
  // The HUD's panels and buttons, painted with the same engine.
  const hud::HudArt& hud() const { return hud_; }

 private:
  static MenuArt Paint(engine::TextureStore* textures);

  engine::Atlas atlas_;
  std::vector<engine::TextureId> pages_;
  hud::HudArt hud_;
};

}  // namespace content::menus

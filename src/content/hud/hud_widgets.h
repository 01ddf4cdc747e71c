#pragma once
// Small builders shared by the HUD's parts: rectangles placed by an anchor, images, labels and
// menu buttons. Internal to the HUD content.

#include <glm/glm.hpp>
#include <string>

#include "engine/render/sprite.h"
#include "engine/text/text_layout.h"

namespace engine {
class Engine;
class GameObject;
class RectTransform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class RichText;
class Text;
}  // namespace engine::ui
class Localizator;

namespace hud {

class HudArt;

// The titles' gold.
inline constexpr glm::vec4 kTitleGold{1.0f, 0.82f, 0.35f, 1.0f};

// A rectangle of `size` whose pivot is the anchor point itself, `offset` away from it.
engine::GameObject* AnchoredRect(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
// A rectangle over the whole of its parent.
engine::GameObject* StretchedRect(engine::Engine& e, const std::string& name, engine::GameObject* parent);
// A rectangle over its parent less these canvas pixels on each side.
engine::GameObject* InsetRect(engine::Engine& e, const std::string& name, engine::GameObject* parent, float left,
                              float right, float top, float bottom);
engine::RectTransform* RectOf(engine::GameObject* object);

engine::ui::Image* AddImage(engine::GameObject* object, engine::SpritePtr sprite, bool raycastTarget,
                            glm::vec4 color = glm::vec4(1.0f));

struct LabelStyle {
  float size = 40.0f;
  std::string font = "Roboto-Bold";
  glm::vec4 color{1.0f};
  engine::HorizontalAlignment horizontal = engine::HorizontalAlignment::Center;
  engine::VerticalAlignment vertical = engine::VerticalAlignment::Middle;
};
// Labels never take pointers, so a label over a button leaves the press to the button.
engine::ui::Text* AddLabel(engine::GameObject* object, const std::string& text, const LabelStyle& style);
engine::ui::RichText* AddRichLabel(engine::GameObject* object, const std::string& text, const LabelStyle& style);

// Has the rich-text label on `label` show entry `index` of language table `table`; the label's own
// text stays as long as the tables lack that entry.
Localizator* Localize(engine::GameObject* label, const std::string& table, int index);

// A painted menu button with an icon at its left and a caption, a rich-text label on its child
// "Label"; the button is on the object returned.
engine::GameObject* MenuButton(engine::Engine& e, const HudArt& art, const std::string& name,
                               engine::GameObject* parent, glm::vec2 offset, const std::string& face,
                               const std::string& icon, const std::string& caption);

// Has the outside services' screens (leaderboard, advertising card) drawn with `art`'s panel and
// button, as the menus are; every scene that can open one sets it when built.
void UseLookForOverlays(engine::Engine& e, const HudArt& art);

}  // namespace hud

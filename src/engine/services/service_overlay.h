#pragma once
// Building blocks of the screens the local outside services lay over the game (the leaderboard,
// the advertising card): a canvas above every game canvas, a dimmed backdrop that catches the
// pointer, a centred panel, labels and buttons. Used by LocalGameServices and LocalAdvertising.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"

namespace engine {

class Engine;
class GameObject;
namespace ui {
class Button;
class FocusScope;
class Image;
class Text;
}  // namespace ui

namespace overlay {

inline constexpr int kSortOrder = 1000;

// The game's own pictures for the overlays, so they look like its menus: a rounded panel and a
// button face (drawn sliced: their corners keep their size), the fonts and the title's colour.
// Without pictures the overlays draw flat rectangles.
struct Look {
  SpritePtr panel;
  glm::vec4 panelBorder{0.0f};
  SpritePtr button;
  glm::vec4 buttonBorder{0.0f};
  glm::vec4 buttonLabel{0.08f, 0.08f, 0.1f, 1.0f};
  // Behind a marked row (the player's own on the leaderboard).
  SpritePtr highlight;
  glm::vec4 highlightBorder{0.0f};
  std::string font;
  std::string titleFont;
  glm::vec4 titleColour{1.0f};
  glm::vec4 accent{1.0f, 0.82f, 0.35f, 1.0f};
};
// The look of the overlays opened from now on in `engine`.
void SetLook(Engine& engine, Look look);
const Look& LookOf(Engine& engine);

struct Screen {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  // Over every game screen, so it takes the keyboard and a controller while it is open; its way
  // back is for the caller to bind.
  ui::FocusScope* scope = nullptr;
};

// A new overlay in the active scene with a panel of `panelSize` canvas pixels in the middle.
Screen Open(Engine& engine, const std::string& name, glm::vec2 panelSize);
// A rectangle under `parent`, anchored and pivoted at `anchor` (fractions of the parent), placed
// at `position` pixels from that anchor.
GameObject* AddRect(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size);
ui::Text* AddLabel(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize);
// A screen's heading, in the look's title font and colour.
ui::Text* AddTitle(Engine& engine, GameObject* parent, glm::vec2 position, glm::vec2 size, const std::string& text,
                   float fontSize);
// A band behind a marked row, `size` at `position` as AddRect places it.
ui::Image* AddHighlight(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size);
ui::Image* AddImage(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, glm::vec4 colour);
ui::Button* AddButton(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, const std::string& label,
                      std::function<void()> onClick);

}  // namespace overlay
}  // namespace engine

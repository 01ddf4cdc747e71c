#pragma once
// Building blocks of the screens the local outside services lay over the game (the leaderboard,
// the advertising card): a canvas above every game canvas, a dimmed backdrop that catches the
// pointer, a centred panel, labels and buttons. Used by LocalGameServices and LocalAdvertising.

#include <functional>
#include <string>

#include <glm/glm.hpp>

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
ui::Image* AddImage(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, glm::vec4 colour);
ui::Button* AddButton(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, const std::string& label,
                      std::function<void()> onClick);

}  // namespace overlay
}  // namespace engine

#pragma once
// The pause menu's card on the equipped weapon's defence move (block, parry or evasion): its
// picture and a line on how to use it, from the language tables. On the card inside the pause
// screen; it fills itself when the screen is first shown, by which time the fighter holds its weapon.

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

namespace engine::ui {
class Image;
class RichText;
}  // namespace engine::ui
class Localizator;

class DefenceMoveCard : public engine::Behaviour {
  ENGINE_COMPONENT(DefenceMoveCard)

 public:
  static constexpr const char* kSkillsTable = "SkillsList";

  engine::Ref<engine::ui::Image> picture;
  engine::Ref<engine::ui::RichText> description;
  // On the description's label.
  engine::Ref<Localizator> localizator;
  // Pictures of the moves: 0 block, 1 parry, 2 evasion.
  engine::SpritePtr moves[3];

  void Awake() override;
};

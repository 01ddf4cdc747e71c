#pragma once
// The pause menu's card on the equipped weapon's defence move (block, parry or evasion): its
// picture and a localized line on how to use it. On the card inside the pause screen of the
// arenas; it fills itself when created (the screen's first showing), when the fighter holds its weapon.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

namespace engine::ui {
class Image;
class RichText;
}  // namespace engine::ui
class Localizator;
class WeaponProperties;

class DefenceMovesPauseMenu : public engine::Behaviour {
  ENGINE_COMPONENT(DefenceMovesPauseMenu)

 public:
  static constexpr const char* kSkillsTable = "SkillsList";

  // Pictures of the moves: 0 block, 1 parry, 2 evasion.
  std::vector<engine::SpritePtr> defenceMoves;
  // On the description's label.
  engine::Ref<Localizator> localizator;

  void Awake() override;

 private:
  engine::Ref<engine::ui::RichText> defenceMoveText;
  engine::Ref<engine::ui::Image> defenceMoveImage;
  engine::Ref<WeaponProperties> weaponProperties;
};

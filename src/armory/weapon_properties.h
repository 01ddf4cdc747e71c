#pragma once
// The description of a weapon, on the root of every weapon template: type, display names, icon,
// pose in the hand, walking speed, price and ownership. A copy made in a hand tells the holder's
// animation controller which weapon type it now holds; the first live copy is the equipped one.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"
#include "vocabulary/kinds.h"

namespace engine {
class Animator;
}
class PlayerArmoryManager;

class WeaponProperties : public engine::Behaviour {
  ENGINE_COMPONENT(WeaponProperties)

 public:
  using TypeOfWeapon = vocabulary::TypeOfWeapon;
  // The copy in the second hand (holding the second dagger) is drawn at this order.
  static constexpr int kSecondHandSortingOrder = 47;

  std::string nameOfWeapon;
  std::string nameOfWeaponRUS;
  TypeOfWeapon typeOfWeapon = TypeOfWeapon::LightSword;
  engine::SpritePtr Icon;
  glm::vec3 equipPosition{0.0f};  // world units, in the hand
  glm::vec3 equipRotation{0.0f};  // degrees
  glm::vec3 equipCharacterScale{1.0f};
  float speed = 0.0f;  // world units per second
  int price = 0;       // gold coins
  bool isPurchased = false;

  // The equipped weapon's description.
  static inline engine::Ref<WeaponProperties> instance;
  static WeaponProperties* Instance() { return instance.get(); }

  // Created when a copy of the template is made in a hand.
  void Awake() override;
  // Every frame: repeats the type trigger while the holder still rests in "DefaultState".
  void Update() override;

 private:
  engine::Ref<engine::Animator> anim;
  engine::Ref<PlayerArmoryManager> playerManager;
};

#pragma once
// One weapon type's lists for the armory carousel, by rarity: each operation returns the weapon
// templates of that rarity in the order the carousel shows them.

#include <vector>

#include "engine/core/game_object.h"

class IWeapons {
 public:
  virtual ~IWeapons() = default;
  virtual std::vector<engine::Ref<engine::GameObject>> common() const = 0;
  virtual std::vector<engine::Ref<engine::GameObject>> rare() const = 0;
  virtual std::vector<engine::Ref<engine::GameObject>> epic() const = 0;
  virtual std::vector<engine::Ref<engine::GameObject>> legendary() const = 0;
};

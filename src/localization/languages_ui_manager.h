#pragma once
// The animated language selector of the main menu: it opens on the stored language and its two
// buttons move it (0 English, 1 Russian) through the animation parameter "Direction".

#include <string>

#include "engine/core/behaviour.h"

namespace engine {
class Animator;
}

class LanguagesUIManager : public engine::Behaviour {
  ENGINE_COMPONENT(LanguagesUIManager)

 public:
  static constexpr const char* kDirectionParameter = "Direction";

  // 0 for English, 1 for Russian.
  void SwitchUI(int direction);

  // Created: shows the stored language.
  void Awake() override;

 private:
  engine::Ref<engine::Animator> anim;
  std::string curLanguage;
};

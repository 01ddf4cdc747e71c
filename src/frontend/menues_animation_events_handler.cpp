/*
 * Inverts the active state of menu objects when an event names a panel, and sets the particle
 * effect from a number.
 */
#include "frontend/menues_animation_events_handler.h"

#include "engine/core/log.h"

void MenuesAnimationEventsHandler::SetMenu(std::string nameOfMenu) {
  if (nameOfMenu == kArmory) {
    Flip(armory, "armory");
    Flip(characterArmory, "characterArmory");
  } else if (nameOfMenu == kSettings) {
    Flip(settings, "settings");
  } else {
    return;
  }
  // Reached for the two known names only. Since Flip inverts instead of setting, panel and main
  // menu must start in opposite states, and a second call with the same name restores the first
  // picture.
  Flip(mainMenu, "mainMenu");
}

void MenuesAnimationEventsHandler::SetParticles(int value) {
  if (engine::GameObject* effect = particles.get())
    effect->SetActive(value == 1);
  else
    log().Warning("MenuesAnimationEventsHandler: no particles referenced");
}

void MenuesAnimationEventsHandler::Flip(const engine::Ref<engine::GameObject>& object, const char* field) {
  if (engine::GameObject* o = object.get())
    o->SetActive(!o->activeSelf());
  else
    log().Warning(std::string("MenuesAnimationEventsHandler: no ") + field + " referenced");
}

ENGINE_OPERATIONS(MenuesAnimationEventsHandler) {
  ops.Add("SetMenu", &MenuesAnimationEventsHandler::SetMenu);
  ops.Add("SetParticles", &MenuesAnimationEventsHandler::SetParticles);
}

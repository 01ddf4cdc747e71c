/*
 * Looks up the Animator on its own object in Awake and later forwards each requested state to it,
 * with a warning if there is none.
 */
#include "frontend/settings_menu_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"

void SettingsMenuManager::Awake() { anim = GetComponent<engine::Animator>(); }

void SettingsMenuManager::SetAnimationState(int state) {
  if (engine::Animator* a = anim.get())
    a->SetInteger(kStateParameter, state);
  else
    log().Warning("SettingsMenuManager: no animation controller on " + gameObject()->name());
}

ENGINE_OPERATIONS(SettingsMenuManager) {
  ops.Add("SetAnimationState", &SettingsMenuManager::SetAnimationState);
}

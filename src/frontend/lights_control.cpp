/*
 * Loads the saved record in Awake and sets its own object active or inactive to match; without a
 * SaveSystem the record's default decides.
 */
#include "frontend/lights_control.h"

#include "engine/core/log.h"
#include "persistence/save_system.h"

void LightsControl::Awake() {
  loadedData = ::Save{};
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("LightsControl: no SaveSystem in the scene; the light stays on");
  gameObject()->SetActive(loadedData.visualEffectsIsActive);
}

#include "combat/damage_ui_handler.h"

#include "engine/core/engine.h"

DamageUIHandler::~DamageUIHandler() = default;

void DamageUIHandler::DisableUI() { gameObject()->SetActive(false); }

ENGINE_OPERATIONS(DamageUIHandler) { ops.Add("DisableUI", &DamageUIHandler::DisableUI); }

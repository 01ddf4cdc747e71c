/*
 * Ties the clip's end event to DisableUI through the operation table, which deactivates the
 * overlay's own object.
 */
#include "combat/damage_ui_handler.h"

#include "engine/core/engine.h"
#include "vocabulary/animator.h"

DamageUIHandler::~DamageUIHandler() = default;

void DamageUIHandler::DisableUI() { gameObject()->SetActive(false); }

ENGINE_OPERATIONS(DamageUIHandler) { ops.Add(vocabulary::anim_events::kDisableUI, &DamageUIHandler::DisableUI); }

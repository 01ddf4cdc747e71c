#pragma once
// Points up: the engine must never see the game.
#include "combat/player.h"
#include "engine/core/fine.h"

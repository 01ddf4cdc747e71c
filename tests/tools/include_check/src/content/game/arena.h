#pragma once
// Content may use the game and the engine.
#include "combat/player.h"
#include "engine/core/fine.h"

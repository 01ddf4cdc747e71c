#pragma once
// Points up: the game must never see its content.
#include "content/game/arena.h"
#include "engine/core/fine.h"

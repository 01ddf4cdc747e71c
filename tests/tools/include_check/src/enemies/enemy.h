#pragma once
// A declared neighbour and the shared names: both allowed.
#include "combat/player.h"
#include "vocabulary/names.h"

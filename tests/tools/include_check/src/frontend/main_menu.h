#pragma once
// A neighbour nobody declared.
#include "match/game_over_menu.h"

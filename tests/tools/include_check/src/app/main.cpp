// The shell may use everything.
#include "content/game/arena.h"

// The render tests' private-display helper, compiled into this binary too for the arena shots.
#include "../../engine/render/virtual_display.cpp"

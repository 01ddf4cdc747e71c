// The render tests' private-display helper, compiled into this binary too for the contact sheets.
#include "../../engine/render/virtual_display.cpp"

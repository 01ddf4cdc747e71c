#pragma once
// The game's icon for home screens and the installed web app: a glowing sword across a dark
// steel ground, painted at build time by the icon tool into the page's PNG files.

#include "engine/paint/color.h"
#include "engine/paint/image.h"

namespace content::icons {

// The web app's theme colour, also the icon's ground at its edges.
inline constexpr engine::Color kThemeColor = engine::Color::Hex(0x0b0d12);

// A square icon of `size` pixels. A maskable icon keeps the sword inside the middle 80% that
// every launcher's mask leaves, and fills the square to its corners.
engine::Image PaintAppIcon(int size, bool maskable);

}  // namespace content::icons

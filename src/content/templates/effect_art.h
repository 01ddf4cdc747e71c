#pragma once
// The painted pictures of the effects and the coin: particle sprites (soft dot, spark, smoke puff,
// blood drop), the additive blade glow, the gold coin and its glint, and the blood splats left on
// the ground. All white or in their own colours; particle systems tint them per effect.

#include "engine/paint/image.h"

namespace content::templates {

inline constexpr int kBloodStainCount = 4;
// Pixels per world unit of the coin and stain pictures.
inline constexpr float kEffectPixelsPerUnit = 256.0f;

// A round spot fading from opaque white at the centre to clear at the rim.
engine::Image PaintSoftDot(int size);
// A white-hot core with a short four-pointed flare, for sparks and glints.
engine::Image PaintSpark(int size);
// A lumpy, soft-edged cloud in white, for smoke and dust.
engine::Image PaintSmokePuff(int size);
// A round drop with a firm edge and a light catch at the top, in white.
engine::Image PaintBloodDrop(int size);
// A long soft halo, white, for the additive glow around a blade (the blade runs along y).
engine::Image PaintBladeGlow(int width, int height);
// The gold coin seen face on: rim, raised ring and a crown mark.
engine::Image PaintCoin(int size);
// A white bar with rounded ends, for the health bars over enemies (tinted per piece).
engine::Image PaintRoundedBar(int width, int height);
// One of the splats left where an enemy died: `variant` 0..3, seen slightly from above, so wider
// than tall; dark red with wet highlights.
engine::Image PaintBloodStain(int variant);

}  // namespace content::templates

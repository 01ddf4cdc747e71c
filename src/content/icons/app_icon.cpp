/*
 * Paints a square icon in two layers: a radial gradient over the whole image, then a sword drawn
 * in its own units around the origin. PaintAppIcon moves, scales and turns the painter before it
 * calls PaintSword, so the sword's coordinates stay the same for any icon size.
 */
#include "content/icons/app_icon.h"

#include <cmath>
#include <vector>

#include "engine/paint/painter.h"
#include "engine/paint/path.h"

namespace content::icons {

namespace {

using engine::Color;
using engine::GradientStop;
using engine::Paint;

constexpr Color kGroundCentre = Color::Hex(0x1f2a3d);
constexpr Color kBladeEdge = Color::Hex(0xdfe7f2);
constexpr Color kBladeShade = Color::Hex(0x8c9bb0);
constexpr Color kGlow = Color::Hex(0x58a6ff);
constexpr Color kGuard = Color::Hex(0xd8a93b);
constexpr Color kGrip = Color::Hex(0x3a2a1e);

// The sword in a 100-unit square, point up and to the right.
void PaintSword(engine::Painter& painter) {
  // Y grows downward, so the tip is at -40 and the round pommel ends at 42.5, which keeps the
  // sword nearly centred on the origin it is turned about.
  engine::Path blade;
  blade.MoveTo({-4.0f, 18.0f});
  blade.LineTo({4.0f, 18.0f});
  blade.LineTo({4.0f, -30.0f});
  blade.LineTo({0.0f, -40.0f});
  blade.LineTo({-4.0f, -30.0f});
  blade.Close();
  // The glow goes down before the fill, so the blade lies over it.
  painter.Glow(blade, kGlow, 6.0f, 1.4f);
  painter.FillPath(blade, Paint::Linear({-4.0f, 0.0f}, {4.0f, 0.0f},
                                        {GradientStop{0.0f, kBladeShade}, GradientStop{0.45f, kBladeEdge},
                                         GradientStop{1.0f, kBladeShade}}));
  painter.FillRect({-0.6f, -30.0f}, {0.6f, 16.0f}, Paint::Solid(kBladeShade.WithAlpha(0.7f)));
  painter.FillRoundedRect({-13.0f, 18.0f}, {13.0f, 23.0f}, 2.5f,
                          Paint::Linear({0.0f, 18.0f}, {0.0f, 23.0f},
                                        {GradientStop{0.0f, kGuard}, GradientStop{1.0f, kGuard.Scaled(0.6f)}}));
  painter.FillRoundedRect({-3.0f, 23.0f}, {3.0f, 36.0f}, 1.5f, Paint::Solid(kGrip));
  painter.FillCircle({0.0f, 38.5f}, 4.0f, Paint::Solid(kGuard));
}

}  // namespace

engine::Image PaintAppIcon(int size, bool maskable) {
  engine::Image image(size, size, kThemeColor);
  engine::Painter painter(image);
  const float s = float(size);
  painter.FillRect({0.0f, 0.0f}, {s, s},
                   Paint::Radial({s * 0.5f, s * 0.45f}, s * 0.75f,
                                 {GradientStop{0.0f, kGroundCentre}, GradientStop{1.0f, kThemeColor}}));
  // A maskable icon's safe zone is the circle of 80% of its width.
  const float scale = s / 100.0f * (maskable ? 0.78f : 1.0f);
  // For a size of 512 one sword unit is 5.12 pixels, or about 3.99 when maskable; the pommel's end
  // at 42.5 units then lies 33% of the width from the centre, inside the safe circle's 40%.
  painter.Translate({s * 0.5f, s * 0.5f});
  painter.Scale(scale);
  painter.Rotate(float(M_PI) / 4.0f);
  PaintSword(painter);
  return image;
}

}  // namespace content::icons

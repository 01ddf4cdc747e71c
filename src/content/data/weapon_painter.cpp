/*
 * Draws a weapon from its table entry, either upright at full size or fitted on the diagonal of a
 * square icon. Measure turns the table's sizes into a Geometry in pixels, which the drawing
 * functions and the frame calculation share, so the picture's bounds follow the same numbers as
 * its shapes. DrawWeapon then paints the parts from back to front around an origin at the middle
 * of the grip. LayoutWeapon stops after the frame and so gives the same size and pivot as
 * PaintWeapon without painting.
 */
#include "content/data/weapon_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/paint/painter.h"

namespace content::data {
namespace {

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Path;
using engine::StrokeStyle;

// Steps along the blade, not points: loops run from 0 to 48 inclusive and give 49 points.
constexpr int kBladeSamples = 48;

// Everything in pixels, origin at the middle of the grip, the blade toward -y.
struct Geometry {
  bool katana = false;
  bool dagger = false;
  float length = 0.0f;     // blade, guard to tip
  float halfWidth = 0.0f;  // blade at its base
  float curve = 0.0f;      // tip offset toward +x
  float grip = 0.0f;       // grip length
  float gripHalf = 0.0f;
  float guardHalf = 0.0f;
  float guardThick = 0.0f;
  float pommel = 0.0f;     // pommel radius
  float bladeBase = 0.0f;  // y where the blade leaves the guard
  float glowSpread = 0.0f;
  float tipStart = 0.85f;  // fraction of the length where the point begins
};

// `scale` is pixels per table unit. At 256, a blade 0.1 wide gets a halfWidth of 12.8.
Geometry Measure(const WeaponDef& def, float scale) {
  const BladeShape& blade = def.blade;
  Geometry g;
  g.katana = def.typeOfWeapon == TypeOfWeapon::Katana;
  g.dagger = def.typeOfWeapon == TypeOfWeapon::Daggers;
  g.length = blade.length * scale;
  g.halfWidth = 0.5f * blade.width * scale;
  g.curve = blade.curve * scale;
  g.grip = blade.gripLength * scale;
  // The floor keeps the grip of a thin blade thick enough to see. At scale 256 it is 5.6 pixels: a
  // straight blade 0.05 wide would otherwise get 6.4 * 0.55 = 3.5.
  g.gripHalf = std::max(g.halfWidth * (g.katana ? 0.85f : 0.55f), 0.022f * scale);
  g.guardThick = std::max(0.03f * scale, g.halfWidth * 0.5f);
  switch (blade.guard) {
    case GuardStyle::Cross: g.guardHalf = g.halfWidth * 3.0f + 0.03f * scale; break;
    case GuardStyle::Swept: g.guardHalf = g.halfWidth * 3.2f + 0.03f * scale; break;
    case GuardStyle::Tsuba:
      g.guardHalf = g.halfWidth * 2.4f + 0.04f * scale;
      // Must happen before bladeBase is worked out below, which depends on the final guard
      // thickness.
      g.guardThick *= 1.35f;
      break;
    case GuardStyle::Winged: g.guardHalf = g.halfWidth * 3.6f + 0.04f * scale; break;
  }
  g.pommel = g.gripHalf * (def.typeOfWeapon == TypeOfWeapon::HeavySword ? 1.5f : 1.3f);
  // The guard is centred on the top end of the grip, so the blade starts half a guard thickness
  // above it. With a grip of 50 and a guard of 8 that is y = -25 - 4 = -29.
  g.bladeBase = -0.5f * g.grip - g.guardThick * 0.5f;
  g.glowSpread = 0.04f * scale;
  g.tipStart = g.katana ? 0.9f : (g.dagger ? 0.72f : 0.84f);
  return g;
}

// Point on the blade's middle line, t = 0 at the guard and 1 at the tip. The bend grows with the
// square of t: halfway up, the blade has moved only a quarter of `curve`.
glm::vec2 Centre(const Geometry& g, float t) { return {g.curve * t * t, g.bladeBase - g.length * t}; }

// The middle line runs in direction (2 * curve * t, -length), and this vector is at right angles
// to it, pointing toward +x. A straight blade gives (1, 0). The length must be above 0, or there
// may be nothing to normalize.
glm::vec2 Normal(const Geometry& g, float t) {
  return glm::normalize(glm::vec2(g.length, 2.0f * g.curve * t));
}

// Half widths toward +x (the spine of a curved blade) and toward -x (its edge).
void HalfWidths(const Geometry& g, float t, float& spine, float& edge) {
  // The blade narrows evenly on its way up, by 15 percent at t = 1 for a katana and by 28 percent
  // for the others, before the point is shaped.
  const float taper = g.halfWidth * (1.0f - (g.katana ? 0.15f : 0.28f) * t);
  if (t <= g.tipStart) {
    spine = edge = taper;
    return;
  }
  // u runs from 0 where the point begins to 1 at the tip, where both widths reach 0 and the two
  // sides meet. t must not pass 1: a negative base with a fractional power gives NaN.
  const float u = (t - g.tipStart) / (1.0f - g.tipStart);
  if (g.katana) {
    // The spine holds its width longer than the edge, which puts the point on the spine side: at u
    // = 0.5 the spine keeps 0.875 of the taper and the edge about 0.66.
    spine = taper * (1.0f - std::pow(u, 3.0f));
    edge = taper * std::pow(1.0f - u, 0.6f);
  } else {
    spine = edge = taper * std::pow(1.0f - u, 0.75f);
  }
}

float Sample(int i) { return float(i) / float(kBladeSamples); }

// A line along the blade at `side` half widths from the centre (+1 the spine edge, -1 the edge).
std::vector<glm::vec2> BladeLine(const Geometry& g, float side, float from, float to) {
  std::vector<glm::vec2> points;
  for (int i = 0; i <= kBladeSamples; ++i) {
    const float t = from + (to - from) * Sample(i);
    float spine = 0.0f;
    float edge = 0.0f;
    HalfWidths(g, t, spine, edge);
    // The sign of `side` picks both the direction and which of the two widths is scaled, so 0.35
    // lies about a third of the way to the spine and -1 on the cutting edge.
    points.push_back(Centre(g, t) + Normal(g, t) * (side * (side > 0.0f ? spine : edge)));
  }
  return points;
}

std::vector<glm::vec2> BladeOutline(const Geometry& g) {
  // Starting at -0.03 pushes the blade's foot slightly below bladeBase, so no gap shows between it
  // and the guard painted over it later.
  std::vector<glm::vec2> outline = BladeLine(g, 1.0f, -0.03f, 1.0f);
  std::vector<glm::vec2> edge = BladeLine(g, -1.0f, -0.03f, 1.0f);
  // The edge is added from tip to base, so the polygon goes up one side and down the other. In the
  // same order as the spine, its sides would cross.
  outline.insert(outline.end(), edge.rbegin(), edge.rend());
  return outline;
}

// The band between two lines along the blade, as one polygon.
std::vector<glm::vec2> Band(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  std::vector<glm::vec2> band = a;
  band.insert(band.end(), b.rbegin(), b.rend());
  return band;
}

Paint Vertical(float top, float bottom, const Color& upper, const Color& lower) {
  return Paint::Linear({0.0f, top}, {0.0f, bottom}, {{0.0f, upper}, {1.0f, lower}});
}

void DrawGlow(Painter& painter, const Geometry& g, const Color& glow, float pixelScale) {
  // A glow colour with zero alpha means that the weapon has no glow.
  if (glow.a <= 0.0f) return;
  Path blade;
  blade.AddPolygon(BladeOutline(g));
  // A wide, fainter halo first, then a narrow one at full alpha close to the blade. pixelScale is
  // the factor the painter is scaled by, 1 for the sprite, so the spread shrinks or grows with the
  // weapon in an icon.
  painter.Glow(blade, glow.WithAlpha(glow.a * 0.75f), g.glowSpread * pixelScale, 1.4f);
  painter.Glow(blade, glow, g.glowSpread * 0.35f * pixelScale, 2.0f);
}

void DrawBlade(Painter& painter, const Geometry& g, const WeaponColors& colors) {
  const Color steel = colors.blade;
  const float tipY = g.bladeBase - g.length;
  const std::vector<glm::vec2> outline = BladeOutline(g);
  // The base coat covers the whole blade, lighter at the tip than at the guard; everything below
  // is laid over it.
  painter.FillPolygon(outline, Vertical(tipY, g.bladeBase, steel.Scaled(0.95f), steel.Scaled(0.72f)));

  // The bevel toward the cutting edge catches the light; the ridge runs just past the middle.
  const float end = g.katana ? 1.0f : 0.999f;
  const std::vector<glm::vec2> edgeLine = BladeLine(g, -1.0f, 0.0f, end);
  const std::vector<glm::vec2> ridge = BladeLine(g, g.katana ? 0.35f : -0.05f, 0.0f, end);
  painter.FillPolygon(Band(edgeLine, ridge),
                      Vertical(tipY, g.bladeBase, steel.Scaled(1.25f), steel.Scaled(1.02f)));

  if (g.katana) {
    // The temper line: a soft wavy band along the edge.
    std::vector<glm::vec2> hamon;
    for (int i = 0; i <= kBladeSamples; ++i) {
      // The line starts just above the guard and ends at tipStart, before the edge begins to curve
      // into the point.
      const float t = 0.04f + (g.tipStart - 0.04f) * Sample(i);
      float spine = 0.0f;
      float edge = 0.0f;
      HalfWidths(g, t, spine, edge);
      // The wave swings between 0.37 and 0.73 of the edge's half width, so the line stays between
      // the middle and the cutting edge.
      const float wave = 0.55f + 0.18f * std::sin(t * 46.0f);
      hamon.push_back(Centre(g, t) - Normal(g, t) * (edge * wave));
    }
    painter.Stroke(hamon, StrokeStyle{g.halfWidth * 0.35f}, Color{1.0f, 1.0f, 1.0f, 0.35f});
  } else {
    // The groove follows the middle line and ends well before the point, sooner on a dagger.
    const float fullerEnd = g.dagger ? 0.55f : 0.68f;
    const float fullerWidth = g.halfWidth * 0.2f;
    std::vector<glm::vec2> fuller;
    for (int i = 0; i <= 12; ++i) fuller.push_back(Centre(g, 0.04f + (fullerEnd - 0.04f) * float(i) / 12.0f));
    painter.Stroke(fuller, StrokeStyle{fullerWidth * 2.0f}, steel.Scaled(0.5f).WithAlpha(0.75f));
    painter.Stroke(BladeLine(g, 1.0f, 0.0f, 0.97f), StrokeStyle{1.4f}, Color{1.0f, 1.0f, 1.0f, 0.35f});
  }
  // The bright line lies just inside the edge and stops short of the tip, leaving room for the
  // dark outline stroked next.
  painter.Stroke(BladeLine(g, -0.92f, 0.0f, 0.985f), StrokeStyle{1.6f}, Color{1.0f, 1.0f, 1.0f, 0.85f});
  painter.Stroke(outline, StrokeStyle{1.2f, engine::LineJoin::Round, engine::LineCap::Round, 4.0f, true},
                 steel.Scaled(0.3f).WithAlpha(0.9f));

  if (g.katana) {
    // The collar where the blade meets the tsuba.
    const float h = g.guardThick * 0.9f;
    // This goes by weapon type, not by guard style, so a katana with another guard gets the collar
    // too.
    painter.FillRoundedRect(
        {-g.halfWidth * 1.1f, g.bladeBase - h}, {g.halfWidth * 1.1f, g.bladeBase + 1.0f}, 1.5f,
        Vertical(g.bladeBase - h, g.bladeBase, Color::Hex(0xf2d27a), Color::Hex(0x9a7428)));
  }
}

// Each style is centred on the top end of the grip. Most shapes get their dark rim from a copy
// about a pixel larger painted first, so the order of each pair of calls matters.
void DrawGuard(Painter& painter, const Geometry& g, const WeaponColors& colors, GuardStyle style) {
  const float y = -0.5f * g.grip;
  const float h = g.guardThick;
  const Color metal = colors.guard;
  const Color rim = metal.Scaled(0.45f);
  const StrokeStyle outlineStyle{1.2f, engine::LineJoin::Round, engine::LineCap::Round, 4.0f, true};
  switch (style) {
    case GuardStyle::Cross: {
      const float ball = h * 0.62f;
      for (const float side : {-1.0f, 1.0f}) {
        // The end balls come before the bar, which then covers their inner halves.
        painter.FillCircle({side * g.guardHalf, y}, ball + 1.0f, rim);
        painter.FillCircle({side * g.guardHalf, y}, ball,
                           Paint::Radial({side * g.guardHalf - ball * 0.3f, y - ball * 0.3f}, ball,
                                         {{0.0f, metal.Scaled(1.5f)}, {1.0f, metal.Scaled(0.75f)}}));
      }
      painter.FillRoundedRect({-g.guardHalf - 1.0f, y - h * 0.5f - 1.0f},
                              {g.guardHalf + 1.0f, y + h * 0.5f + 1.0f}, h * 0.4f, rim);
      painter.FillRoundedRect({-g.guardHalf, y - h * 0.5f}, {g.guardHalf, y + h * 0.5f}, h * 0.4f,
                              Vertical(y - h * 0.5f, y + h * 0.5f, metal.Scaled(1.4f), metal.Scaled(0.7f)));
      break;
    }
    case GuardStyle::Swept: {
      // Quillons that sweep up toward the blade at their ends.
      std::vector<glm::vec2> arc;
      for (int i = 0; i <= 24; ++i) {
        const float x = -1.0f + 2.0f * float(i) / 24.0f;
        // The fourth power keeps the middle nearly flat and lifts the ends. At x = 0.5 the rise is
        // about 0.09 h, at the ends 1.5 h, which puts them 1.2 h above y.
        arc.push_back({x * g.guardHalf, y + h * 0.3f - h * 1.5f * x * x * x * x});
      }
      painter.Stroke(arc, StrokeStyle{h + 2.0f}, rim);
      painter.Stroke(arc, StrokeStyle{h}, metal);
      // The arc is moved only after the rim and body are stroked, so that the thin highlight lies
      // on their upper side.
      for (glm::vec2& point : arc) point.y -= h * 0.22f;
      painter.Stroke(arc, StrokeStyle{h * 0.3f}, metal.Scaled(1.5f).WithAlpha(0.8f));
      painter.FillCircle({0.0f, y}, h * 0.75f, metal.Scaled(1.1f));
      break;
    }
    case GuardStyle::Tsuba: {
      painter.FillRoundedRect({-g.guardHalf - 1.0f, y - h * 0.5f - 1.0f},
                              {g.guardHalf + 1.0f, y + h * 0.5f + 1.0f}, h * 0.5f, rim);
      painter.FillRoundedRect({-g.guardHalf, y - h * 0.5f}, {g.guardHalf, y + h * 0.5f}, h * 0.5f,
                              Vertical(y - h * 0.5f, y + h * 0.5f, metal.Scaled(1.2f), metal.Scaled(0.55f)));
      painter.FillRoundedRect({-g.guardHalf * 0.75f, y - h * 0.18f}, {g.guardHalf * 0.75f, y + h * 0.18f},
                              h * 0.18f, metal.Scaled(1.6f).WithAlpha(0.55f));
      break;
    }
    case GuardStyle::Winged: {
      const float w = g.guardHalf;
      // The points run from the left tip along the upper side to the right tip and back
      // underneath. The tips stand 1.9 h above the centre line.
      const std::vector<glm::vec2> wings = {{-w, y - 1.9f * h},    {-w * 0.45f, y - 0.45f * h},
                                            {0.0f, y - 0.75f * h}, {w * 0.45f, y - 0.45f * h},
                                            {w, y - 1.9f * h},     {w * 0.72f, y + 0.55f * h},
                                            {0.0f, y + 0.95f * h}, {-w * 0.72f, y + 0.55f * h}};
      painter.FillPolygon(wings, Vertical(y - 1.9f * h, y + h, metal.Scaled(1.45f), metal.Scaled(0.65f)));
      painter.Stroke(wings, outlineStyle, rim);
      // The gem takes the glow colour at full opacity; a weapon without glow gets a light shade of
      // the guard metal instead.
      const Color gem = colors.glow.a > 0.0f ? colors.glow.WithAlpha(1.0f) : metal.Scaled(1.6f);
      painter.FillCircle({0.0f, y}, h * 0.5f, rim);
      painter.FillCircle({0.0f, y}, h * 0.4f,
                         Paint::Radial({-h * 0.12f, y - h * 0.12f}, h * 0.4f,
                                       {{0.0f, gem.Scaled(1.6f)}, {1.0f, gem.Scaled(0.8f)}}));
      break;
    }
  }
}

void DrawGrip(Painter& painter, const Geometry& g, const WeaponColors& colors) {
  const float top = -0.5f * g.grip;
  const float bottom = 0.5f * g.grip;
  const float w = g.gripHalf;
  const Color leather = colors.grip;
  // The dark rim sticks out at the sides and the bottom but not at the top, where the guard is
  // painted over the grip.
  painter.FillRoundedRect({-w - 1.0f, top}, {w + 1.0f, bottom + 1.0f}, w * 0.5f, leather.Scaled(0.45f));
  painter.FillRoundedRect(
      {-w, top}, {w, bottom}, w * 0.5f,
      Paint::Linear(
          {-w, 0.0f}, {w, 0.0f},
          {{0.0f, leather.Scaled(0.7f)}, {0.4f, leather.Scaled(1.35f)}, {1.0f, leather.Scaled(0.6f)}}));
  // Wrap: slanted bands, crossing into diamonds on a katana.
  const float step = std::max(w * 1.2f, 4.0f);
  // Each band fills 0.42 of a step, so leather shows between the turns. A half width of 10 gives a
  // step of 12 and bands of about 5.
  const float band = step * 0.42f;
  const Color wrap = g.katana ? Color::Hex(0xe8e2d0, 0.75f) : leather.Scaled(1.8f).WithAlpha(0.6f);
  for (const float direction : g.katana ? std::vector<float>{1.0f, -1.0f} : std::vector<float>{1.0f}) {
    const float rise = step * 0.5f * direction;
    // A band's right end sits `rise` higher than its left, or lower when rise is negative. The
    // start allows for the first case and the end condition for the second, so both slants stay
    // inside the grip by a pixel.
    for (float yy = top + std::max(rise, 0.0f) + 1.0f; yy + band - std::min(rise, 0.0f) < bottom - 1.0f;
         yy += step) {
      const std::vector<glm::vec2> quad = {{-w, yy}, {w, yy - rise}, {w, yy - rise + band}, {-w, yy + band}};
      painter.FillPolygon(quad, wrap);
    }
  }
}

void DrawPommel(Painter& painter, const Geometry& g, const WeaponColors& colors) {
  const float bottom = 0.5f * g.grip;
  const Color metal = colors.guard;
  if (g.katana) {
    const float w = g.gripHalf * 1.08f;
    // The cap begins 2 pixels above the end of the grip so that the two join without a gap.
    painter.FillRoundedRect({-w, bottom - 2.0f}, {w, bottom + g.pommel * 0.8f}, g.pommel * 0.35f,
                            Vertical(bottom, bottom + g.pommel, metal.Scaled(1.3f), metal.Scaled(0.6f)));
    return;
  }
  // Placed 0.7 of a radius below the grip's end, the ball overlaps the grip by 0.3 of a radius.
  const glm::vec2 centre{0.0f, bottom + g.pommel * 0.7f};
  painter.FillCircle(centre, g.pommel + 1.0f, metal.Scaled(0.45f));
  painter.FillCircle(centre, g.pommel,
                     Paint::Radial(centre - glm::vec2(g.pommel * 0.35f), g.pommel * 1.3f,
                                   {{0.0f, metal.Scaled(1.6f)}, {1.0f, metal.Scaled(0.7f)}}));
  // Only a fairly strong glow puts a coloured stone in the pommel; a katana has returned above and
  // gets none.
  if (colors.glow.a > 0.3f)
    painter.FillCircle(centre, g.pommel * 0.38f, colors.glow.WithAlpha(0.9f).Scaled(1.2f));
}

// The whole weapon in the painter's current space, origin at the grip.
void DrawWeapon(Painter& painter, const WeaponDef& def, const Geometry& g, float pixelScale) {
  // Back to front: the glow must lie under everything, and the guard comes last because it hides
  // both the foot of the blade and the top of the grip.
  DrawGlow(painter, g, def.colors.glow, pixelScale);
  DrawGrip(painter, g, def.colors);
  DrawPommel(painter, g, def.colors);
  DrawBlade(painter, g, def.colors);
  DrawGuard(painter, g, def.colors, def.blade.guard);
}

// Up is -y, so the top is the smaller number. The two guard thicknesses leave space above the tip.
float TopOf(const Geometry& g) { return g.bladeBase - g.length - 2.0f * g.guardThick; }
float BottomOf(const Geometry& g) { return 0.5f * g.grip + 1.8f * g.pommel; }
float HalfWidthOf(const Geometry& g) {
  // The blade bends to one side only, yet the larger reach is used on both, which keeps the grip
  // in the middle of the picture.
  return std::max({g.guardHalf + g.guardThick, g.halfWidth + std::abs(g.curve) + 2.0f, g.pommel + 2.0f});
}

// The picture around the weapon, in painter units: its half width and its top and bottom edges.
struct Frame {
  float half = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

Frame FrameOf(const Geometry& g) {
  // With a glow spread of 10.24 pixels, the margin is 31 + 4 = 35.
  const float margin = std::ceil(g.glowSpread * 3.0f) + 4.0f;
  // Rounding outward to whole pixels cuts nothing off and makes the conversions to int in LayoutOf
  // exact.
  return {std::ceil(HalfWidthOf(g) + margin), std::floor(TopOf(g) - margin), std::ceil(BottomOf(g) + margin)};
}

WeaponPicture LayoutOf(const Frame& f) {
  WeaponPicture out;
  out.width = int(2.0f * f.half);
  out.height = int(f.bottom - f.top);
  // The origin lies f.bottom above the lower edge. With top -300 and bottom 60 the height is 360
  // and the pivot is (0.5, 60 / 360), about 0.17 from the bottom.
  out.pivot = {f.half / float(out.width), f.bottom / float(out.height)};
  out.pixelsPerUnit = kWeaponPixelsPerUnit;
  return out;
}

}  // namespace

WeaponPicture LayoutWeapon(const WeaponDef& def) { return LayoutOf(FrameOf(Measure(def, kWeaponPixelsPerUnit))); }

PaintedWeapon PaintWeapon(const WeaponDef& def) {
  const Geometry g = Measure(def, kWeaponPixelsPerUnit);
  const Frame f = FrameOf(g);
  const WeaponPicture layout = LayoutOf(f);
  PaintedWeapon out;
  out.image = engine::Image(layout.width, layout.height);
  Painter painter(out.image);
  // Brings the frame's upper left corner, (-half, top), to pixel (0, 0).
  painter.Translate({f.half, -f.top});
  DrawWeapon(painter, def, g, 1.0f);
  out.pivot = layout.pivot;
  out.pixelsPerUnit = layout.pixelsPerUnit;
  return out;
}

engine::Image PaintWeaponIcon(const WeaponDef& def, int size) {
  engine::Image image(size, size);
  if (size <= 0) return image;
  const Geometry g = Measure(def, kWeaponPixelsPerUnit);
  const float top = TopOf(g);
  const float bottom = BottomOf(g);
  const float middle = 0.5f * (top + bottom);
  const bool pair = def.typeOfWeapon == TypeOfWeapon::Daggers;
  // Fit the weapon's length along the diagonal, leaving room for the glow.
  const float reach = float(size) * (pair ? 1.0f : 1.25f);
  // The diagonal is about 1.41 times the size. For a 256 pixel icon a single weapon gets 320
  // pixels of its 362, and each blade of a pair gets 256.
  const float scale = reach / (bottom - top);
  // A pair lies side by side across the diagonal, the back one up and to the left.
  const float apart = pair ? 0.13f * float(size) : 0.0f;
  // The negative offset comes first, so the back dagger is painted before the front one and may be
  // overlapped by it.
  const std::vector<float> offsets = pair ? std::vector<float>{-apart, apart} : std::vector<float>{0.0f};
  Painter painter(image);
  for (const float offset : offsets) {
    // Save and Restore keep one blade's transforms from adding to the next one's.
    painter.Save();
    // The offset is split equally over x and y, which moves the blade at right angles to its own
    // direction. At size 256, 33.3 pixels become about 23.5 on each axis.
    painter.Translate({0.5f * float(size) + offset * std::numbers::sqrt2_v<float> * 0.5f,
                       0.5f * float(size) + offset * std::numbers::sqrt2_v<float> * 0.5f});
    // The transforms reach the weapon's points in reverse order: its middle moves to the origin,
    // then it is scaled, turned so that the tip points to the upper right, and placed in the icon.
    painter.Rotate(std::numbers::pi_v<float> / 4.0f);
    painter.Scale(scale);
    painter.Translate({0.0f, -middle});
    DrawWeapon(painter, def, g, scale);
    painter.Restore();
  }
  return image;
}

}  // namespace content::data

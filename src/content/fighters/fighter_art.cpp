/*
 * Paints the fighters' body parts and accent pieces as grey images and serves them as sprites.
 * Each piece function gives PaintPiece() a bounding box, a base grey and a path; PaintPiece()
 * rasterises the path, shades it and returns the image with a pivot at the joint. Pieces() ties
 * names to those functions and is the one list that naming, painting and packing go through.
 * FighterArt::Paint() uploads the packed pages first and then cuts a sprite per atlas entry, which
 * Sprite() looks up by name.
 */
#include "content/fighters/fighter_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/paint/blur.h"
#include "engine/paint/painter.h"
#include "engine/paint/path.h"

namespace content::fighters {

namespace {

using engine::Color;
using engine::Image;
using engine::Painter;
using engine::Path;
using glm::vec2;

// Blank border on every side of the box, giving the blurred edge room to fade out.
constexpr float kMarginPixels = 6.0f;

// The painted pieces are light, so a renderer's colour sets their real shade.
constexpr float kBodyValue = 0.42f;
constexpr float kAccentValue = 0.78f;
// Toward the light in image pixels (y down): above and behind a figure facing +x.
const vec2 kTowardLight = glm::normalize(vec2(-0.55f, -0.85f));
// Pixels to step toward the light when looking for open space. With kTowardLight this rounds to 2
// pixels left and 3 up.
constexpr float kRimReach = 4.0f;

// Metres around the joint with y up, so min is the lower back corner of a figure facing +x.
struct Box {
  vec2 min;
  vec2 max;
};

using Painted = engine::PaintedPicture;

// A limb segment whose radius narrows from the joint to its end.
void AddTaper(Path& path, vec2 a, float ra, vec2 b, float rb) {
  path.AddCircle(a, ra);
  path.AddCircle(b, rb);
  // The two ends must differ: normalizing a zero vector gives no usable direction, and the quad's
  // corners would be lost.
  const vec2 d = glm::normalize(b - a);
  const vec2 n{-d.y, d.x};
  std::vector<vec2> quad{a + n * ra, a - n * ra, b - n * rb, b + n * rb};
  // Oriented like the circles, so the overlaps join into one solid limb whichever way a and b lie.
  path.AddOriented(quad, engine::Winding::Positive);
}

// Shapes are drawn in metres with y up around the joint; `box` bounds them.
Painted PaintPiece(const Box& box, float value, const std::function<void(Path&)>& shape) {
  // The size is the box at 200 pixels a metre plus the margins. The hand's 0.14 m square gives 28
  // + 12 = 40 pixels each way. A shape that outgrows its box by more than the margin is cut off at
  // the image's edge.
  const float ppu = kFighterPixelsPerUnit;
  const int width = int(std::ceil((box.max.x - box.min.x) * ppu + 2 * kMarginPixels));
  const int height = int(std::ceil((box.max.y - box.min.y) * ppu + 2 * kMarginPixels));
  Image mask(width, height);
  Painter painter(mask);
  // Puts the joint at its pixel and flips y, since image rows run downward. For the foot the joint
  // lands at (6 + 16, 6 + 16) = (22, 22).
  painter.Translate({kMarginPixels - box.min.x * ppu, kMarginPixels + box.max.y * ppu});
  painter.Scale(vec2(ppu, -ppu));
  Path path;
  shape(path);
  painter.FillPath(path, engine::Paint::Solid(Color{1, 1, 1, 1}));

  std::vector<float> alpha(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) alpha[size_t(y) * width + x] = mask.At(x, y).a / 255.0f;
  // Two blurs with different jobs: the narrow one becomes the piece's soft edge, the wide one
  // tells how open the space toward the light is.
  std::vector<float> soft = alpha;
  engine::GaussianBlurPlane(soft, width, height, 0.8f);
  std::vector<float> wide = alpha;
  engine::GaussianBlurPlane(wide, width, height, 2.0f);
  // Outside the image counts as empty, so a piece near the border still catches its rim light.
  auto sample = [&](const std::vector<float>& plane, int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return plane[size_t(y) * width + x];
  };

  Image out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float a = sample(soft, x, y);
      if (a <= 0.0f) continue;
      const int lx = x + int(std::lround(kTowardLight.x * kRimReach));
      const int ly = y + int(std::lround(kTowardLight.y * kRimReach));
      // Deep inside, both samples are near 1 and the rim is 0. At an upper back edge the stepped
      // sample falls toward 0, so the rim climbs to 1. A lower front edge steps back into the
      // piece and stays dark.
      const float rim = std::clamp((sample(alpha, x, y) - sample(wide, lx, ly)) * 1.6f, 0.0f, 1.0f);
      // A little darker toward the bottom, so a flat piece still has some volume.
      const float fall = 1.0f - 0.12f * float(y) / float(height);
      // The rim lifts the grey toward white. A body piece without rim goes from 0.42 at the top to
      // about 0.37 at the bottom; with full rim it goes from 1 to about 0.95.
      const float v = std::min(1.0f, value * fall + (1.0f - value) * rim);
      out.Set(x, y, Color{v, v, v, a});
    }
  // The joint as a fraction of the image, with y counted from the bottom, unlike the pixel rows
  // above. The foot's comes to about (0.32, 0.54). Changing a box moves the pivot along with it,
  // so the joint stays put on the art.
  const vec2 pivot{(kMarginPixels - box.min.x * ppu) / float(width), (kMarginPixels - box.min.y * ppu) / float(height)};
  return {std::move(out), pivot};
}

// The origin is the base of the neck. The neck's lower circle reaches y -0.045, 5 pixels under the
// box, and is held by the 6 pixel margin.
Painted Head() {
  return PaintPiece({{-0.13f, -0.02f}, {0.15f, 0.29f}}, kBodyValue, [](Path& p) {
    AddTaper(p, {0.0f, 0.0f}, 0.045f, {0.015f, 0.08f}, 0.05f);
    p.AddEllipse({0.0f, 0.165f}, {0.103f, 0.118f});
    const std::vector<vec2> jaw{{0.0f, 0.05f}, {0.085f, 0.065f}, {0.11f, 0.1f}, {0.105f, 0.14f}, {0.02f, 0.17f}};
    p.AddOriented(jaw, engine::Winding::Positive);
    p.AddCircle({0.102f, 0.155f}, 0.022f);
  });
}

// The origin is at the waist and the outline rises to 0.53; the two circles round off the
// shoulders.
Painted Torso() {
  return PaintPiece({{-0.17f, -0.04f}, {0.18f, 0.57f}}, kBodyValue, [](Path& p) {
    const std::vector<vec2> body{{-0.1f, -0.02f}, {0.09f, -0.02f}, {0.12f, 0.16f}, {0.14f, 0.32f},
                                 {0.1f, 0.46f},   {0.04f, 0.53f},  {-0.05f, 0.53f}, {-0.13f, 0.44f},
                                 {-0.125f, 0.26f}};
    p.AddOriented(body, engine::Winding::Positive);
    p.AddCircle({-0.035f, 0.43f}, 0.095f);
    p.AddCircle({0.055f, 0.43f}, 0.085f);
    p.AddEllipse({0.03f, 0.3f}, {0.11f, 0.12f});
  });
}

Painted Pelvis() {
  return PaintPiece({{-0.14f, -0.11f}, {0.14f, 0.12f}}, kBodyValue, [](Path& p) {
    p.AddRoundedRect({-0.115f, -0.085f}, {0.115f, 0.1f}, 0.06f);
  });
}

// Hangs straight down from its joint, r0 at the top and r1 at the far end. The box follows from
// the radii: the forearm needs 0.27 + 0.045 + 0.034 + 0.02 = 0.369 m, which makes 86 pixels with
// the margins.
Painted Limb(float length, float r0, float r1) {
  return PaintPiece({{-r0 - 0.01f, -length - r1 - 0.01f}, {r0 + 0.01f, r0 + 0.01f}}, kBodyValue,
                    [=](Path& p) { AddTaper(p, {0.0f, 0.0f}, r0, {0.0f, -length}, r1); });
}

// A taper like Limb's, with a tilted ellipse behind it for the calf.
Painted Shin() {
  return PaintPiece({{-0.09f, -0.5f}, {0.08f, 0.07f}}, kBodyValue, [](Path& p) {
    AddTaper(p, {0.0f, 0.0f}, 0.062f, {0.0f, -0.44f}, 0.042f);
    p.AddEllipse({-0.02f, -0.14f}, {0.062f, 0.13f}, 0.1f);
  });
}

// The fist is drawn around the hand bone, which sits where a grip goes.
Painted Hand() {
  return PaintPiece({{-0.07f, -0.07f}, {0.07f, 0.07f}}, kBodyValue, [](Path& p) {
    p.AddRoundedRect({-0.048f, -0.045f}, {0.05f, 0.05f}, 0.03f);
    p.AddCircle({0.0f, 0.04f}, 0.04f);
  });
}

// The origin is the ankle. The flat sole lies 0.08 below it and the toe reaches 0.18 ahead.
Painted Foot() {
  return PaintPiece({{-0.08f, -0.1f}, {0.2f, 0.08f}}, kBodyValue, [](Path& p) {
    const std::vector<vec2> boot{{-0.055f, -0.08f}, {0.175f, -0.08f}, {0.18f, -0.045f}, {0.07f, -0.015f},
                                 {0.045f, 0.055f},  {-0.05f, 0.055f}};
    p.AddOriented(boot, engine::Winding::Positive);
    p.AddCircle({0.0f, 0.0f}, 0.05f);
    AddTaper(p, {-0.02f, -0.05f}, 0.03f, {0.15f, -0.055f}, 0.026f);
  });
}

// Accent pieces sit on the same joints as the parts they dress.
Painted Headband() {
  // Only the band and its knot at the back; the tails are a piece of their own, so they can turn
  // without it.
  return PaintPiece({{-0.33f, -0.02f}, {0.13f, 0.26f}}, kAccentValue, [](Path& p) {
    std::vector<vec2> band{{-0.11f, 0.17f}, {0.105f, 0.2f}, {0.1f, 0.235f}, {-0.1f, 0.215f}};
    p.AddOriented(band, engine::Winding::Positive);
    p.AddCircle({-0.1f, 0.195f}, 0.022f);
  });
}

// The loose ends hang from their knot (the pivot) and are swung by ClothSway.
Painted HeadbandTail() {
  // Drawn already trailing back and a little down. This is the rest pose that ClothSway's angle is
  // counted from.
  return PaintPiece({{-0.22f, -0.1f}, {0.03f, 0.03f}}, kAccentValue, [](Path& p) {
    AddTaper(p, {0.0f, 0.0f}, 0.02f, {-0.12f, -0.07f}, 0.012f);
    AddTaper(p, {0.0f, -0.005f}, 0.018f, {-0.2f, -0.03f}, 0.01f);
  });
}

// The two tapers share the point (-0.14, -0.06) and its radius 0.028, so the bend has no notch;
// change them together.
Painted ScarfTail() {
  return PaintPiece({{-0.28f, -0.18f}, {0.04f, 0.04f}}, kAccentValue, [](Path& p) {
    AddTaper(p, {0.0f, 0.0f}, 0.035f, {-0.14f, -0.06f}, 0.028f);
    AddTaper(p, {-0.14f, -0.06f}, 0.028f, {-0.25f, -0.14f}, 0.015f);
  });
}

Painted SashTail() {
  return PaintPiece({{-0.09f, -0.25f}, {0.04f, 0.04f}}, kAccentValue, [](Path& p) {
    AddTaper(p, {0.0f, 0.0f}, 0.03f, {-0.05f, -0.22f}, 0.018f);
  });
}

Painted Helmet() {
  return PaintPiece({{-0.15f, 0.02f}, {0.16f, 0.34f}}, kAccentValue, [](Path& p) {
    p.AddEllipse({0.0f, 0.19f}, {0.125f, 0.115f});
    p.AddRect({-0.125f, 0.07f}, {0.06f, 0.19f});
    // Visor slit and the open cheek, cut out so the dark face shows.
    p.AddRect({0.04f, 0.155f}, {0.15f, 0.175f}, engine::Winding::Negative);
    p.AddRoundedRect({-0.14f, 0.06f}, {0.14f, 0.085f}, 0.01f);
    AddTaper(p, {-0.06f, 0.3f}, 0.025f, {0.06f, 0.305f}, 0.02f);
    AddTaper(p, {0.1f, 0.18f}, 0.014f, {0.1f, 0.09f}, 0.012f);
  });
}

Painted Hood() {
  return PaintPiece({{-0.3f, -0.04f}, {0.17f, 0.33f}}, kAccentValue, [](Path& p) {
    p.AddCircle({-0.01f, 0.17f}, 0.14f);
    const std::vector<vec2> tip{{-0.1f, 0.28f}, {-0.27f, 0.06f}, {-0.08f, 0.05f}};
    p.AddOriented(tip, engine::Winding::Positive);
    const std::vector<vec2> drape{{-0.1f, 0.05f}, {0.1f, 0.05f}, {0.12f, -0.02f}, {-0.12f, -0.02f}};
    p.AddOriented(drape, engine::Winding::Positive);
    // The face opening, wound the other way so that it is taken out of the hood.
    p.AddEllipse({0.075f, 0.145f}, {0.062f, 0.085f}, 0.0f, engine::Winding::Negative);
  });
}

// Drawn in the torso's coordinates: the wrap from 0.46 to 0.53 ends level with the torso's top.
Painted Scarf() {
  return PaintPiece({{-0.34f, 0.3f}, {0.12f, 0.58f}}, kAccentValue, [](Path& p) {
    p.AddRoundedRect({-0.08f, 0.46f}, {0.09f, 0.53f}, 0.03f);
    p.AddCircle({-0.06f, 0.5f}, 0.038f);
  });
}

// In the pelvis's coordinates, and slightly wider than it: 0.122 against 0.115 to each side.
Painted Sash() {
  return PaintPiece({{-0.19f, -0.22f}, {0.14f, 0.13f}}, kAccentValue, [](Path& p) {
    p.AddRoundedRect({-0.122f, 0.02f}, {0.122f, 0.085f}, 0.015f);
    p.AddCircle({-0.1f, 0.05f}, 0.032f);
  });
}

Painted Pauldron() {
  return PaintPiece({{-0.12f, -0.13f}, {0.12f, 0.09f}}, kAccentValue, [](Path& p) {
    p.AddEllipse({0.0f, -0.01f}, {0.1f, 0.075f});
    p.AddEllipse({0.0f, -0.07f}, {0.095f, 0.04f});
  });
}

// Covers the lower forearm, from 0.09 to 0.235 down its 0.27 length, and is a little wider than
// the arm's 0.045 radius.
Painted Bracer() {
  return PaintPiece({{-0.06f, -0.25f}, {0.06f, -0.07f}}, kAccentValue, [](Path& p) {
    p.AddRoundedRect({-0.047f, -0.235f}, {0.047f, -0.09f}, 0.02f);
  });
}

struct PieceDef {
  const char* name;
  std::function<Painted()> paint;
};

// The single list to extend for a new piece; its order is that of FighterPartNames(). Names must
// be unique, because the sprites are kept in a map by name.
const std::vector<PieceDef>& Pieces() {
  static const std::vector<PieceDef> pieces{
      {part::kHead, Head},
      {part::kTorso, Torso},
      {part::kPelvis, Pelvis},
      {part::kUpperArm, [] { return Limb(0.29f, 0.058f, 0.045f); }},
      {part::kForearm, [] { return Limb(0.27f, 0.045f, 0.034f); }},
      {part::kHand, Hand},
      {part::kThigh, [] { return Limb(0.44f, 0.085f, 0.06f); }},
      {part::kShin, Shin},
      {part::kFoot, Foot},
      {part::kHeadband, Headband},
      {part::kHelmet, Helmet},
      {part::kHood, Hood},
      {part::kScarf, Scarf},
      {part::kSash, Sash},
      {part::kPauldron, Pauldron},
      {part::kBracer, Bracer},
      {part::kHeadbandTail, HeadbandTail},
      {part::kScarfTail, ScarfTail},
      {part::kSashTail, SashTail},
  };
  return pieces;
}

}  // namespace

const std::vector<std::string>& FighterPartNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const PieceDef& piece : Pieces()) out.push_back(piece.name);
    return out;
  }();
  return names;
}

// Paints everything anew on each call and keeps nothing, so callers should hold on to the result.
engine::Atlas PaintFighterAtlas() {
  engine::AtlasBuilder builder;
  std::vector<engine::PictureJob> jobs;
  for (const PieceDef& piece : Pieces()) jobs.push_back({piece.name, piece.paint});
  builder.PaintAndAdd(std::move(jobs));
  return builder.Build();
}

std::shared_ptr<const FighterArt> FighterArt::Paint(engine::TextureStore& textures) {
  auto art = std::make_shared<FighterArt>();
  const engine::Atlas atlas = PaintFighterAtlas();
  // Pages go up in atlas order, because each entry's page number is used below as an index into
  // pages_.
  for (const Image& page : atlas.pages)
    art->pages_.push_back(textures.CreateFromImage(page, {engine::TextureFilter::Linear, false, "fighters"}));
  for (const auto& [name, entry] : atlas.entries)
    art->sprites_[name] = engine::Sprite::FromAtlas(entry, art->pages_[size_t(entry.page)], kFighterPixelsPerUnit);
  return art;
}

engine::SpritePtr FighterArt::Sprite(std::string_view name) const {
  // The map's std::less<> lets a string_view be looked up without making a string.
  const auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  engine::DefaultLog().Warning("Fighter art has no piece named \"" + std::string(name) + "\"");
  return nullptr;
}

}  // namespace content::fighters

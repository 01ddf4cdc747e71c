// The tutorial's training ground: the forest's painters seen in the cool light of early morning
// (a misty blue-green grade with lifted shadows), with paper lanterns on posts along the path
// casting warm pools of light over the lit layers.

#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>

#include "content/arenas/arena_art.h"

namespace arena_art {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;

namespace {

// How far each colour moves toward the morning tint of its own brightness, and the mist lift.
constexpr float kGradeMix = 0.55f;
constexpr float kMistLift = 0.06f;
// Below 1 in red and above 1 in blue, so greys turn cool.
constexpr glm::vec3 kMorningTint{0.78f, 0.98f, 1.12f};

// Works in place and leaves alpha alone. Running it twice on an image would tint and lift it
// twice.
void GradeToMorning(Image& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      std::uint8_t* p = image.PixelAt(x, y);
      // Fully transparent pixels keep their colour, as the lift would otherwise turn their black
      // into grey.
      if (p[3] == 0) continue;
      const glm::vec3 c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
      const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
      // Black becomes 0.06 in each channel, stored as 15. White gives 0.45 + 0.429 + 0.06 = 0.939
      // in red, while green and blue pass 1 and need the clamp below.
      const glm::vec3 graded = c * (1.0f - kGradeMix) + luma * kMorningTint * kGradeMix + kMistLift;
      for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(std::clamp(graded[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
}

LayerArt PaintLantern() {
  Image image(96, 176);
  Painter p(image);
  engine::Path glow;
  glow.AddEllipse({48, 40}, {22, 26});
  // The glow comes first so that the paper, frame and post cover its middle and only the halo
  // shows around them.
  p.Glow(glow, Color::Hex(0xffb860, 0.8f), 16, 1.2f);
  p.FillRoundedRect({26, 16}, {70, 66}, 14,
                    Paint::Radial({48, 42}, 34, {{0.0f, Color::Hex(0xfff2c8)}, {0.6f, Color::Hex(0xffc46a)},
                                                 {1.0f, Color::Hex(0xd2742e)}}));
  for (float y : {30.0f, 44.0f, 58.0f}) p.FillRect({28, y - 1.5f}, {68, y + 1.5f}, Paint::Solid(Color::Hex(0xb05a26, 0.6f)));
  p.FillRoundedRect({34, 8}, {62, 18}, 3, Paint::Solid(Color::Hex(0x2c2422)));
  p.FillRoundedRect({36, 64}, {60, 72}, 3, Paint::Solid(Color::Hex(0x2c2422)));
  p.FillCapsule({48, 72}, {48, 170}, 5, Paint::Solid(Color::Hex(0x3b2b20)));
  p.FillRoundedRect({38, 164}, {58, 176}, 3, Paint::Solid(Color::Hex(0x2a2624)));
  return {std::move(image), kSharpPixelsPerUnit, {0.5f, 0.0f}};
}

FixtureArt LanternFixture() {
  FixtureArt lantern;
  lantern.name = "Lantern";
  lantern.art = PaintLantern();
  lantern.spots = {{-20.0f, -3.0f}, {-7.0f, -3.0f}, {7.0f, -3.0f}, {20.0f, -3.0f}};
  lantern.lightOffset = {0.0f, 2.1f};
  lantern.lightColor = {1.0f, 0.78f, 0.46f};
  lantern.intensity = 1.8f;
  lantern.radius = 6.0f;
  lantern.flicker = 0.08f;
  return lantern;
}

// Wraps a painter so that each call paints afresh and then grades the result. The wrapper owns the
// painter it was given.
std::function<Image()> GradedToMorning(std::function<Image()> paint) {
  return [paint = std::move(paint)] {
    Image image = paint();
    GradeToMorning(image);
    return image;
  };
}

}  // namespace

ArenaArt PaintTrainingGround() {
  // The forest arrives already painted, so its images are graded here once. The repaint functions
  // are wrapped as well, or a repainted layer would come back in dusk colours.
  ArenaArt art = PaintForest();
  for (Image* image : {&art.sky, &art.skyStrip.image, &art.far.image, &art.mid.image, &art.near.image,
                       &art.ground.image})
    GradeToMorning(*image);
  art.repaintSky = GradedToMorning(std::move(art.repaintSky));
  for (LayerArt* layer : {&art.skyStrip, &art.far, &art.mid, &art.near, &art.ground})
    layer->repaint = GradedToMorning(std::move(layer->repaint));
  // Added after the grading, so the lantern keeps its warm colours; its repaint is left ungraded
  // for the same reason.
  art.fixtures.push_back(LanternFixture());
  art.fixtures.back().art.repaint = [] { return LanternFixture().art.image; };
  art.litAmbient = glm::vec3(0.8f, 0.86f, 0.94f);
  return art;
}

}  // namespace arena_art

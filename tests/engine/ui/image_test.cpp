#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ui_test_world.h"

using engine::DrawItem;
using engine::DrawList;
using engine::GameObject;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {
// Area covered by the items (each drawn as triangles 0-1-2 and 0-2-3), in screen pixels.
float CoveredArea(const DrawList& list) {
  auto triangle = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  };
  float area = 0;
  for (const DrawItem& item : list.items()) {
    area += triangle(item.v[0].position, item.v[1].position, item.v[2].position);
    area += triangle(item.v[0].position, item.v[2].position, item.v[3].position);
  }
  return area;
}

// An image of 200 x 200 canvas pixels in the middle of a 1920 x 1080 screen.
struct FilledImage {
  UiTestWorld w;
  ui::Image* image;
  FilledImage(ui::FillMethod method, float amount) {
    GameObject* canvas = w.Canvas();
    image = w.ImageObject("Cooldown", canvas, {0, 0}, {200, 200})->GetComponent<ui::Image>();
    image->type(ui::ImageType::Filled);
    image->fillMethod(method);
    image->fillAmount(amount);
  }
  DrawList Draw() {
    DrawList list;
    w.ui->BuildDrawList(list);
    return list;
  }
};
}  // namespace

TEST(ImageFill, AmountIsHeldWithinZeroAndOne) {
  ui::Image image;
  struct Case {
    float given, held;
  };
  for (Case c : {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.3f, 0.3f}, Case{1.0f, 1.0f}, Case{1.7f, 1.0f},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    image.fillAmount(c.given);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.held) << c.given;
  }
}

TEST(ImageFill, CoveredAreaFollowsTheAmount) {
  struct Case {
    ui::FillMethod method;
    float amount;
    float coveredFraction;
  };
  // The radial fill goes by angle: 0.3 of a turn (108 degrees) covers two eighths of the square
  // and the triangle from 90 to 108 degrees, tan(18 degrees) / 8 of it.
  const float radial03 = 0.25f + std::tan(18.0f * 3.14159265f / 180.0f) / 8.0f;
  for (Case c : {Case{ui::FillMethod::Horizontal, 0.25f, 0.25f}, Case{ui::FillMethod::Horizontal, 1.0f, 1.0f},
                 Case{ui::FillMethod::Radial360, 0.125f, 0.125f}, Case{ui::FillMethod::Radial360, 0.3f, radial03},
                 Case{ui::FillMethod::Radial360, 0.5f, 0.5f}, Case{ui::FillMethod::Radial360, 0.875f, 0.875f},
                 Case{ui::FillMethod::Radial360, 1.0f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << int(c.method) << " " << c.amount);
    FilledImage f(c.method, c.amount);
    const DrawList list = f.Draw();
    // The fan is drawn counter-clockwise, so every part adds positive area.
    EXPECT_NEAR(CoveredArea(list), 200.0f * 200.0f * c.coveredFraction, 1.0f);
  }
}

TEST(ImageFill, HorizontalGrowsFromTheLeftAndRadialClockwiseFromTheTop) {
  FilledImage horizontal(ui::FillMethod::Horizontal, 0.25f);
  const DrawList horizontalList = horizontal.Draw();
  for (const DrawItem& item : horizontalList.items())
    for (const auto& v : item.v) EXPECT_LE(v.position.x, 860.0f + 50.0f + 1e-3f);

  // A quarter turn from the top, clockwise, covers the top-right quarter only.
  FilledImage radial(ui::FillMethod::Radial360, 0.25f);
  const DrawList radialList = radial.Draw();
  for (const DrawItem& item : radialList.items())
    for (const auto& v : item.v) {
      EXPECT_GE(v.position.x, 960.0f - 1e-3f);
      EXPECT_GE(v.position.y, 540.0f - 1e-3f);
    }

  FilledImage empty(ui::FillMethod::Radial360, 0.0f);
  EXPECT_EQ(empty.Draw().size(), 0u);
}

TEST(ImageDrawing, ColourTintAndPreservedAspect) {
  UiTestWorld w;
  GameObject* canvas = w.Canvas();
  auto* image = w.ImageObject("Icon", canvas, {0, 0}, {400, 200})->GetComponent<ui::Image>();
  image->color({1, 0, 0, 1});
  image->tint({0.5f, 0.5f, 0.5f, 1});
  image->SetTextureRegion(7, {0, 0, 1, 1}, {64, 64});
  image->preserveAspect(true);
  DrawList list;
  w.ui->BuildDrawList(list);
  ASSERT_EQ(list.size(), 1u);
  const DrawItem& item = list.items()[0];
  EXPECT_EQ(item.space, engine::DrawSpace::Screen);
  EXPECT_EQ(item.texture, 7u);
  EXPECT_EQ(item.v[0].color, glm::vec4(0.5f, 0, 0, 1));
  // A square picture in a 400 x 200 box is drawn 200 x 200, centred.
  EXPECT_EQ(item.v[0].position, glm::vec2(860, 440));
  EXPECT_EQ(item.v[2].position, glm::vec2(1060, 640));
}

// A sliced panel keeps its corners at the sprite's border size and stretches only the middle; a
// rectangle smaller than the two borders shrinks them evenly.
TEST(ImageSliced, BordersKeepTheirSizeAndTheMiddleStretches) {
  struct Case {
    glm::vec2 size;
    float corner;  // width and height of the drawn bottom-left corner
    int quads;
  };
  for (const Case& c : {Case{{400, 100}, 20, 9}, Case{{30, 30}, 15, 4}}) {
    SCOPED_TRACE(c.size.x);
    UiTestWorld w;
    GameObject* canvas = w.Canvas();
    auto* image = w.ImageObject("Panel", canvas, {0, 0}, c.size)->GetComponent<ui::Image>();
    image->SetTextureRegion(7, {0.5f, 0.0f, 1.0f, 0.5f}, {64, 64});
    image->type(ui::ImageType::Sliced);
    image->sliceBorder(glm::vec4(20.0f));
    DrawList list;
    w.ui->BuildDrawList(list);
    ASSERT_EQ(int(list.size()), c.quads);
    const DrawItem& corner = list.items().front();
    EXPECT_FLOAT_EQ(corner.v[2].position.x - corner.v[0].position.x, c.corner);
    EXPECT_FLOAT_EQ(corner.v[2].position.y - corner.v[0].position.y, c.corner);
    // The corner shows the sprite's own 20-pixel corner, the middle the rest of its region.
    EXPECT_FLOAT_EQ(corner.v[2].uv.x, 0.5f + 0.5f * 20.0f / 64.0f);
    EXPECT_FLOAT_EQ(corner.v[2].uv.y, 0.5f * 20.0f / 64.0f);
    EXPECT_NEAR(CoveredArea(list), c.size.x * c.size.y, 0.5f);
  }
}

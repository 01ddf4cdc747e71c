/*
 * Checks the arithmetic behind the user interface layout: how the canvas scale follows from the
 * screen size, and how anchors, pivot, size and scale turn into corners on screen. The scale tests
 * call the static function directly. The rectangle tests build a small canvas, step the world
 * where layout has to run, and compare canvas pixels with screen pixels, which differ by the scale
 * factor. The last test checks that instantiated copies keep their rectangles.
 */
#include <gtest/gtest.h>

#include "ui_test_world.h"

using engine::GameObject;
using engine::RectTransform;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {
// The default tolerance suits canvas pixels; the corner checks that multiply by the scale pass a
// wider one.
void ExpectNear2(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}
glm::vec2 Xy(glm::vec3 v) { return {v.x, v.y}; }
}  // namespace

// At a match of 0.5 the scale is the geometric mean of the width and height ratios. For 2560x1080
// these are 1.333 and 1, giving sqrt(1.333) = 1.1547; for 1080x1920 they are 0.5625 and 1.778,
// whose product is 1.
TEST(CanvasScale, MatchesWidthAndHeightHalfway) {
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  for (Case c : {Case{{1920, 1080}, 1.0f}, Case{{1280, 720}, 2.0f / 3.0f}, Case{{3840, 2160}, 2.0f},
                 Case{{2560, 1080}, 1.1547005f}, Case{{1080, 1920}, 1.0f}}) {
    EXPECT_NEAR(ui::Canvas::ScaleFor(c.screen, ui::Canvas::kReferenceResolution, 0.5f), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y;
  }
}

// Expand fits the whole reference rectangle: the canvas is never narrower or lower than it.
TEST(CanvasScale, ExpandFitsTheReferenceOnEveryShape) {
  // Expand takes the smaller of the two ratios. For 1024x768 they are 0.533 and 0.711, so the
  // scale is 0.533 and the canvas becomes 1920 x 1440.
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  for (Case c : {Case{{1920, 1080}, 1.0f}, Case{{1024, 768}, 1024.0f / 1920.0f}, Case{{2400, 1080}, 1.0f},
                 Case{{2520, 1080}, 1.0f}, Case{{1280, 720}, 2.0f / 3.0f}, Case{{2048, 1536}, 2048.0f / 1920.0f}}) {
    const float scale =
        ui::Canvas::ScaleFor(c.screen, ui::Canvas::kReferenceResolution, 0.5f, ui::ScreenMatchMode::Expand);
    EXPECT_NEAR(scale, c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_GE(c.screen.x / scale, 1920.0f - 0.01f);
    EXPECT_GE(c.screen.y / scale, 1080.0f - 0.01f);
  }
}

// A full-screen panel inset by 50 canvas pixels, and a badge pinned 20 pixels from the top-right
// corner, laid out for two window sizes.
TEST(RectLayout, AnchorsPivotAndAnchoredPositionFollowTheScreen) {
  struct Case {
    glm::vec2 screen;
  };
  for (Case c : {Case{{1920, 1080}}, Case{{1280, 720}}, Case{{2400, 1080}}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    // The world starts at the reference size in each case and gets the case's size only after the
    // rectangles are set up, so the test covers a change of screen and not just the first layout.
    UiTestWorld w({1920, 1080});
    GameObject* canvas = w.Canvas();
    // Once the anchors span the whole parent, the size is added to the parent's size: -100 makes
    // the panel 100 smaller each way, which is 50 on each side.
    auto* panel = w.Rect("Panel", canvas, {0, 0}, {-100, -100})->GetComponent<RectTransform>();
    panel->anchorMin({0, 0});
    panel->anchorMax({1, 1});
    auto* badge = w.Rect("Badge", panel->gameObject(), {0, 0}, {200, 100})->GetComponent<RectTransform>();
    badge->anchorMin({1, 1});
    badge->anchorMax({1, 1});
    badge->pivot({1, 1});
    badge->anchoredPosition({-20, -20});

    w.ui->screenSize(c.screen);
    w.world.Step();

    const float s = ui::Canvas::ScaleFor(c.screen, ui::Canvas::kReferenceResolution, 0.5f);
    EXPECT_NEAR(canvas->GetComponent<ui::Canvas>()->scaleFactor(), s, 1e-5f);
    const glm::vec2 canvasSize = c.screen / s;
    ExpectNear2(canvas->GetComponent<RectTransform>()->rect().size, canvasSize);
    ExpectNear2(panel->rect().size, canvasSize - glm::vec2(100));
    ExpectNear2(badge->anchoredPosition(), {-20, -20});
    glm::vec3 corners[4];
    badge->GetWorldCorners(corners);
    // The badge's top-right corner sits 50 + 20 canvas pixels in from the screen's corner.
    ExpectNear2(Xy(corners[2]), c.screen - glm::vec2(70 * s), 1e-2f);
    // The badge is 200 x 100, so its bottom-left corner lies 70 + 200 = 270 and 70 + 100 = 170
    // canvas pixels in from the top-right of the screen.
    ExpectNear2(Xy(corners[0]), c.screen - glm::vec2(270, 170) * s, 1e-2f);
    // A point 100 in from both edges falls on the badge; one 60 in falls in the gap between the
    // panel's edge at 50 and the badge's at 70.
    EXPECT_TRUE(badge->ContainsScreenPoint(c.screen - glm::vec2(100 * s)));
    EXPECT_FALSE(badge->ContainsScreenPoint(c.screen - glm::vec2(60 * s)));
  }
}

TEST(RectLayout, ScaleOfARectangleScalesItAroundItsPivot) {
  UiTestWorld w;
  GameObject* canvas = w.Canvas();
  auto* bar = w.Rect("HealthFill", canvas, {-400, 0}, {400, 40})->GetComponent<RectTransform>();
  // The pivot on the left edge keeps that edge at 960 - 400 = 560, so half scale leaves the bar
  // spanning 560 to 760. Around a centred pivot it would shrink from both ends.
  bar->pivot({0, 0.5f});
  bar->anchoredPosition({-400, 0});
  bar->localScale({0.5f, 1, 1});
  w.world.Step();
  glm::vec3 corners[4];
  bar->GetWorldCorners(corners);
  ExpectNear2(Xy(corners[0]), {960 - 400, 540 - 20});
  ExpectNear2(Xy(corners[2]), {960 - 200, 540 + 20});
}

// Code that moves a widget through its transform (as the combo hints do) and its rectangle agree,
// and the widget stays put relative to its anchors when the screen changes afterwards.
TEST(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
  UiTestWorld w;
  GameObject* canvas = w.Canvas();
  auto* icon = w.Rect("Icon", canvas, {0, 0}, {80, 80})->GetComponent<RectTransform>();
  // With the anchors in the canvas's bottom-left corner and a scale of 1, the screen position and
  // the anchored position are the same numbers.
  icon->anchorMin({0, 0});
  icon->anchorMax({0, 0});
  icon->position({300, 200, 0});
  ExpectNear2(icon->anchoredPosition(), {300, 200});
  GameObject* child = w.Rect("RightBound", icon->gameObject(), {40, 0}, {1, 1});
  ExpectNear2(Xy(child->transform()->position()), {340, 200});

  // The scale drops to 2/3: the anchored position stays (300, 200), while the icon's place on
  // screen becomes (200, 133.3) and the child's x 226.7.
  w.ui->screenSize({1280, 720});
  w.world.Step();
  ExpectNear2(icon->anchoredPosition(), {300, 200});
  ExpectNear2(Xy(icon->position()), glm::vec2(300, 200) * (2.0f / 3.0f));
  ExpectNear2(Xy(child->transform()->position()), glm::vec2(340, 200) * (2.0f / 3.0f));
}

TEST(RectLayout, CopiesOfUserInterfaceObjectsKeepTheirRectangles) {
  UiTestWorld w;
  engine::Engine& e = w.engine();
  GameObject* canvas = w.Canvas();
  GameObject* icon = engine::CreateRectObject(e, "SwipeIcon", e.CreateTemplate("Templates")->transform());
  icon->GetComponent<RectTransform>()->sizeDelta({120, 60});
  icon->GetComponent<RectTransform>()->pivot({0, 0.5f});
  GameObject* bound = engine::CreateRectObject(e, "RightBound", icon->transform());
  // The icon is 120 wide with its pivot on the left edge, so this marks its right edge; in the
  // copy at x 500 it has to come out at 620.
  bound->transform()->localPosition({120, 0, 0});

  GameObject* copy = e.Instantiate(icon, {500, 400, 0}, glm::quat(1, 0, 0, 0), canvas->transform());
  auto* rect = copy->GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  ExpectNear2(rect->sizeDelta(), {120, 60});
  ExpectNear2(rect->pivot(), {0, 0.5f});
  ExpectNear2(Xy(rect->position()), {500, 400});
  engine::Transform* copiedBound = copy->transform()->Find("RightBound");
  ASSERT_NE(copiedBound, nullptr);
  // The copied child has to be a RectTransform too, not a plain Transform.
  EXPECT_NE(dynamic_cast<RectTransform*>(copiedBound), nullptr);
  ExpectNear2(Xy(copiedBound->position()), {620, 400});
  // The position is checked again after a frame, because layout must not move the copy from where
  // it was instantiated.
  w.world.Step();
  ExpectNear2(Xy(rect->position()), {500, 400});
}

/*
 * Checks three components that place rectangles on their own: one blends anchors and size by
 * screen aspect, one fits the safe area, and one lines up children in a row. Each test builds a
 * canvas, sets up the component, steps the world so that layout runs, and then compares rectangles
 * with positions worked out by hand. Changes to insets or to a child's active state need another
 * step before they are read.
 */
#include <gtest/gtest.h>

#include "engine/ui/aspect_anchors.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/safe_area_fitter.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::RectTransform;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

// The rectangle's corners on screen: bottom-left and top-right.
std::pair<glm::vec2, glm::vec2> OnScreen(const GameObject* o) {
  // GetWorldCorners fills four corners; index 0 is the bottom-left and index 2 the opposite,
  // top-right one.
  glm::vec3 c[4];
  o->GetComponent<RectTransform>()->GetWorldCorners(c);
  return {glm::vec2(c[0]), glm::vec2(c[2])};
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// Between the two placements the values blend linearly by aspect. For 1920x1080 the share is
// (1.778 - 1.333) / (2.333 - 1.333) = 0.444, which gives a width of 900 + 600 * 0.444 = 1166.7 and
// an anchor of 0.5 + 0.2 * 0.444 = 0.589. A screen wider than the widest placement, such as
// 2800x1080, keeps that placement's 1500 and 0.7.
TEST(AspectAnchorsTest, PlacementsFollowTheScreenAspectBlendingBetweenNeighbours) {
  struct Case {
    glm::vec2 screen;
    float width;  // of the panel, canvas pixels
    glm::vec2 anchor;
  };
  // A tablet panel 900 wide at the centre; a wide phone's 1500 wide pushed to the right.
  for (const Case& c : {Case{{1600, 1200}, 900, {0.5f, 0.5f}}, Case{{1024, 768}, 900, {0.5f, 0.5f}},
                        Case{{2520, 1080}, 1500, {0.7f, 0.5f}}, Case{{2800, 1080}, 1500, {0.7f, 0.5f}},
                        Case{{1920, 1080}, 900 + 600 * (16.0f / 9 - 4.0f / 3) / (21.0f / 9 - 4.0f / 3),
                             {0.5f + 0.2f * (16.0f / 9 - 4.0f / 3) / (21.0f / 9 - 4.0f / 3), 0.5f}}}) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    UiTestWorld w(c.screen);
    GameObject* canvas = w.Canvas();
    GameObject* panel = w.Rect("Panel", canvas, {0, 0}, {100, 100});
    auto* anchors = panel->AddComponent<ui::AspectAnchors>();
    // The wider placement is added first, so the result must not depend on adding them in order of
    // aspect.
    anchors->AddPlacement({ui::AspectAnchors::kWidestPhone, {0.7f, 0.5f}, {0.7f, 0.5f}, {0, 0}, {1500, 600}});
    anchors->AddPlacement({ui::AspectAnchors::kTablet, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 600}});
    w.world.Step();
    auto* rect = panel->GetComponent<RectTransform>();
    EXPECT_NEAR(rect->rect().width(), c.width, 0.01f);
    EXPECT_NEAR(rect->anchorMin().x, c.anchor.x, 1e-5f);
  }
}

TEST(SafeAreaFitterTest, FillsTheCanvasLessTheInsets) {
  UiTestWorld w({2340, 1080});
  GameObject* canvas = w.Canvas();
  GameObject* safe = w.Rect("SafeArea", canvas, {0, 0}, {10, 10});
  safe->AddComponent<ui::SafeAreaFitter>();
  w.world.Step();
  ExpectNear(OnScreen(safe).first, {0, 0});  // zero insets on the desktop and headless
  ExpectNear(OnScreen(safe).second, {2340, 1080});

  // The values act as left, right, top and bottom: the right edge becomes 2340 - 40 = 2300, and
  // the 0 leaves the top at 1080.
  w.ui->safeAreaInsets({88, 40, 0, 30});  // a notch on the left, a home bar at the bottom
  w.world.Step();
  ExpectNear(OnScreen(safe).first, {88, 30});
  ExpectNear(OnScreen(safe).second, {2300, 1080});
}

TEST(HorizontalLayoutGroupTest, LinesUpActiveChildrenAndFitsItsWidth) {
  UiTestWorld w;
  GameObject* canvas = w.Canvas();
  GameObject* row = w.Rect("Row", canvas, {0, 0}, {100, 200});
  auto* rowRect = row->GetComponent<RectTransform>();
  // Anchors and pivot at the left middle hold the row's left edge at x 100 while fitWidth changes
  // its width; with a centred pivot the edge would shift and the positions below would not hold.
  rowRect->anchorMin({0, 0.5f});
  rowRect->anchorMax({0, 0.5f});
  rowRect->pivot({0, 0.5f});
  rowRect->anchoredPosition({100, 0});
  auto* group = row->AddComponent<ui::HorizontalLayoutGroup>();
  // The order here is left 10, right 30, top 20, bottom 0, as the expected positions and width
  // show.
  group->padding({10, 30, 20, 0});
  group->spacing(5);
  group->childPlacement(ui::VerticalPlacement::Top);
  group->fitWidth(true);
  GameObject* a = w.Rect("A", row, {0, 0}, {50, 40});
  GameObject* hidden = w.Rect("Hidden", row, {0, 0}, {70, 40});
  // An inactive child takes up neither its width nor a gap, so B follows A directly at 110 + 50 +
  // 5 = 165.
  hidden->SetActive(false);
  GameObject* b = w.Rect("B", row, {0, 0}, {60, 80});
  w.world.Step();
  // The row's left edge at x 100, its top at 540 + 100.
  ExpectNear(OnScreen(a).first, {110, 640 - 20 - 40});
  ExpectNear(OnScreen(b).first, {110 + 50 + 5, 640 - 20 - 80});
  EXPECT_NEAR(group->rowWidth(), 10 + 50 + 5 + 60 + 30, 0.01f);
  EXPECT_NEAR(rowRect->rect().width(), group->rowWidth(), 0.01f);

  // Once active, Hidden takes its place between A and B in child order and pushes B right by 70 +
  // 5, from 165 to 240.
  hidden->SetActive(true);
  w.world.Step();
  ExpectNear(OnScreen(b).first, {110 + 50 + 5 + 70 + 5, 640 - 20 - 80});
}

}  // namespace

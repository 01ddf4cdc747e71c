#include <gtest/gtest.h>

#include "engine/ui/bounded_fitter.h"
#include "engine/ui/stack_layout.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::RectTransform;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

// Bottom-left corner and size on screen (the test canvas is 1920 x 1080 at scale 1).
struct Box {
  glm::vec2 min;
  glm::vec2 size;
};

Box OnScreen(const GameObject* o) {
  glm::vec3 c[4];
  o->GetComponent<RectTransform>()->GetWorldCorners(c);
  return {glm::vec2(c[0]), glm::vec2(c[2] - c[0])};
}

void ExpectBox(const GameObject* o, glm::vec2 min, glm::vec2 size) {
  SCOPED_TRACE(o->name());
  const Box b = OnScreen(o);
  EXPECT_NEAR(b.min.x, min.x, 0.01f);
  EXPECT_NEAR(b.min.y, min.y, 0.01f);
  EXPECT_NEAR(b.size.x, size.x, 0.01f);
  EXPECT_NEAR(b.size.y, size.y, 0.01f);
}

// A 400 x 600 panel in the middle of the screen: x 760-1160, y 240-840.
GameObject* Panel(UiTestWorld& w) { return w.Rect("Panel", w.Canvas(), {0, 0}, {400, 600}); }

TEST(StackLayoutTest, AColumnStacksItsShownRowsFromTheTopAcrossTheInnerWidthAndFitsThem) {
  UiTestWorld w;
  GameObject* panel = Panel(w);
  auto* column = panel->AddComponent<ui::StackLayout>();
  column->padding({20, 30, 10, 40});
  column->spacing(8);
  GameObject* a = w.Rect("A", panel, {0, 0}, {50, 100});
  GameObject* hidden = w.Rect("Hidden", panel, {0, 0}, {50, 70});
  GameObject* b = w.Rect("B", panel, {300, -200}, {900, 60});
  hidden->SetActive(false);
  w.world.Step();
  // Inner rectangle: x 780-1130, top at 830.
  ExpectBox(a, {780, 830 - 100}, {350, 100});
  ExpectBox(b, {780, 830 - 100 - 8 - 60}, {350, 60});
  EXPECT_NEAR(column->contentLength(), 10 + 100 + 8 + 60 + 40, 0.01f);

  // A row shown again takes its place; fitted, the panel ends below the last row.
  hidden->SetActive(true);
  column->fit(true);
  w.world.Step();
  w.world.Step();
  const float length = 10 + 100 + 8 + 70 + 8 + 60 + 40;
  EXPECT_NEAR(OnScreen(panel).size.y, length, 0.01f);
  const float top = OnScreen(panel).min.y + length;
  ExpectBox(hidden, {780, top - 10 - 100 - 8 - 70}, {350, 70});
  ExpectBox(b, {780, top - 10 - 100 - 8 - 70 - 8 - 60}, {350, 60});
}

TEST(StackLayoutTest, ARowDividesItsWidthUpToAMostAndCentresTheBlock) {
  struct Case {
    int children;
    float maxExtent;
    float share;  // each child's width
  };
  // Inner width 380 with 10 between: two share 185, four 87.5; at most 100 the two are centred.
  for (const Case& c : {Case{2, 0, 185}, Case{4, 0, 87.5f}, Case{2, 100, 100}, Case{1, 100, 100}}) {
    SCOPED_TRACE(::testing::Message() << c.children << " children, at most " << c.maxExtent);
    UiTestWorld w;
    GameObject* panel = Panel(w);
    auto* row = panel->AddComponent<ui::StackLayout>();
    row->axis(ui::LayoutAxis::Row);
    row->padding({10, 10, 50, 50});
    row->spacing(10);
    row->divide(true);
    row->maxExtent(c.maxExtent);
    row->centred(true);
    row->stretchAcross(false);
    std::vector<GameObject*> children;
    for (int i = 0; i < c.children; ++i) children.push_back(w.Rect("C" + std::to_string(i), panel, {0, 0}, {20, 80}));
    w.world.Step();
    const float block = c.share * float(c.children) + 10.0f * float(c.children - 1);
    const float left = 770 + (380 - block) * 0.5f;
    for (int i = 0; i < c.children; ++i)
      // Kept at their own height, in the middle of the inner height (y 290-790).
      ExpectBox(children[std::size_t(i)], {left + float(i) * (c.share + 10), 540 - 40}, {c.share, 80});
  }
}

TEST(StackLayoutTest, AWrappingColumnFlowsIntoLinesThatShareTheWidth) {
  UiTestWorld w;
  GameObject* panel = Panel(w);
  auto* column = panel->AddComponent<ui::StackLayout>();
  column->spacing(20);
  column->lineSpacing(30);
  column->wrap(true);
  std::vector<GameObject*> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(w.Rect("Row" + std::to_string(i), panel, {0, 0}, {10, 180}));
  w.world.Step();
  // Three rows of 180 and two gaps fill 600 exactly; the rest go to a second line.
  EXPECT_EQ(column->lines(), 2);
  const float width = (400 - 30) / 2.0f;
  for (int i = 0; i < 5; ++i) {
    const int line = i / 3;
    const int place = i % 3;
    ExpectBox(rows[std::size_t(i)], {760 + float(line) * (width + 30), 840 - 180 - float(place) * 200}, {width, 180});
  }
  rows[0]->SetActive(false);
  rows[1]->SetActive(false);
  w.world.Step();
  EXPECT_EQ(column->lines(), 1);
  ExpectBox(rows[4], {760, 840 - 180 - 2 * 200}, {400, 180});
}

TEST(BoundedFitterTest, FillsTheParentLessItsMarginUpToItsLargestSize) {
  struct Case {
    glm::vec2 parent;
    glm::vec2 expected;
  };
  // Largest 1000 x 500, 50 kept free on each side.
  for (const Case& c : {Case{{1800, 1000}, {1000, 500}}, Case{{900, 400}, {800, 300}},
                        Case{{1200, 560}, {1000, 460}}, Case{{80, 80}, {0, 0}}}) {
    SCOPED_TRACE(::testing::Message() << c.parent.x << "x" << c.parent.y);
    UiTestWorld w;
    GameObject* parent = w.Rect("Parent", w.Canvas(), {100, -50}, c.parent);
    GameObject* card = w.Rect("Card", parent, {300, 300}, {10, 10});
    auto* fitter = card->AddComponent<ui::BoundedFitter>();
    fitter->margin({50, 50});
    fitter->maxSize({1000, 500});
    w.world.Step();
    const Box b = OnScreen(card);
    EXPECT_NEAR(b.size.x, c.expected.x, 0.01f);
    EXPECT_NEAR(b.size.y, c.expected.y, 0.01f);
    // In the middle of the parent, whose centre is at (1060, 490).
    EXPECT_NEAR(b.min.x + b.size.x * 0.5f, 1060, 0.01f);
    EXPECT_NEAR(b.min.y + b.size.y * 0.5f, 490, 0.01f);
  }
}

}  // namespace

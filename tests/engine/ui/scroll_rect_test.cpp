#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widget_factory.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

// Bound to the drag events by name with a fixed argument, as the carousel's Scrolling is.
class CarouselProbe : public engine::Behaviour {
  ENGINE_COMPONENT(CarouselProbe)

 public:
  void Scrolling(bool scroll) { calls.push_back(scroll); }
  std::vector<bool> calls;
};

}  // namespace

ENGINE_OPERATIONS(CarouselProbe) { ops.Add("Scrolling", &CarouselProbe::Scrolling); }

namespace {

// A horizontal row: a 1200 x 300 view (1176 x 276 inside its border) over a content `width` wide.
class ScrollRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = w.Canvas();
    w.engine().operations().Register<CarouselProbe>();
    probe = w.engine().CreateObject("Carousel")->AddComponent<CarouselProbe>();
  }
  void Make(float width, ui::MovementType movement = ui::MovementType::Elastic) {
    view = ui::CreateScrollView(w.engine(), canvas->transform(), "Row", {1200, 300}, true, false);
    view.content->sizeDelta({width, 276});
    view.scroll->movementType(movement);
    view.scroll->onBeginDrag().AddOperation(probe, "Scrolling", true);
    view.scroll->onEndDrag().AddOperation(probe, "Scrolling", false);
    w.world.Step();
  }
  static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(960, 540) + fromCentre; }
  float X() const { return view.scroll->contentPosition().x; }
  // A drag from `from` by `by` pixels over `frames` frames, then the release, all stepped.
  void Drag(glm::vec2 from, float by, int frames) {
    w.script->Press(0, Screen(from));
    w.script->Drag(0, {Screen(from), Screen(from + glm::vec2(by, 0))}, frames);
    w.script->Release(0);
    w.world.Step(frames + 2);
  }

  UiTestWorld w;
  GameObject* canvas = nullptr;
  CarouselProbe* probe = nullptr;
  ui::ScrollView view;
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerAndTheDragEventsReachTheirBindings) {
  Make(6000);
  view.scroll->inertia(false);
  w.script->Press(0, Screen({0, 0}));
  w.script->Drag(0, {Screen({0, 0}), Screen({-300, 40})}, 6);
  w.world.Step(4);
  EXPECT_TRUE(view.scroll->dragging());
  EXPECT_EQ(probe->calls, std::vector<bool>{true});
  w.world.Step(3);
  EXPECT_NEAR(X(), -300.0f, 0.01f);
  EXPECT_FLOAT_EQ(view.scroll->contentPosition().y, 0.0f);  // not a vertical view
  w.script->Release(0);
  w.world.Step(2);
  EXPECT_FALSE(view.scroll->dragging());
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  EXPECT_NEAR(X(), -300.0f, 0.01f);  // no inertia: it stays where it was let go
}

TEST_F(ScrollRectTest, AFlickGlidesAndSlowsByTheDecelerationRate) {
  Make(20000);
  w.script->Press(0, Screen({400, 0}));
  w.script->Drag(0, {Screen({400, 0}), Screen({-400, 0})}, 8);
  w.script->Release(0);
  w.world.Step(10);
  const float v0 = view.scroll->velocity().x;
  const float x0 = X();
  EXPECT_LT(v0, -1000.0f);  // 100 pixels a frame
  w.world.Step(60);          // one second of unscaled time
  EXPECT_LT(X(), x0 - 100.0f);
  EXPECT_NEAR(view.scroll->velocity().x / v0, view.scroll->decelerationRate(), 0.01f);

  // Paused game time does not stop the menu's glide.
  w.engine().time().timeScale(0.0f);
  const float paused = X();
  w.world.Step(5);
  EXPECT_LT(X(), paused);

  // Inertia switched off from code stops the glide in the next update.
  view.scroll->inertia(false);
  w.world.Step();
  const float stopped = X();
  EXPECT_EQ(view.scroll->velocity().x, 0.0f);
  w.world.Step(10);
  EXPECT_EQ(X(), stopped);
}

TEST_F(ScrollRectTest, PastAnEndTheContentStretchesAndSpringsBack) {
  Make(3000);
  Drag({-400, 0}, 400, 8);  // right, past the left end
  const float overshoot = X();
  EXPECT_GT(overshoot, 0.0f);
  EXPECT_LT(overshoot, 400.0f);  // rubber: less than the finger travelled
  w.world.Step(60);
  EXPECT_NEAR(X(), 0.0f, 0.5f);
  EXPECT_EQ(view.scroll->Overscroll(), glm::vec2(0.0f));

  // Clamped views never pass their ends; at the right end the content's right edge meets the view's.
  view.scroll->movementType(ui::MovementType::Clamped);
  view.scroll->inertia(false);
  Drag({400, 0}, -700, 8);
  Drag({400, 0}, -700, 8);
  Drag({400, 0}, -700, 8);
  EXPECT_NEAR(X(), -(3000.0f - 1176.0f), 0.01f);
}

TEST_F(ScrollRectTest, CodeSetsTheNormalisedAndTheContentPosition) {
  Make(3176);
  view.scroll->normalizedPosition({0.5f, 0.5f});
  EXPECT_NEAR(X(), -1000.0f, 0.01f);
  EXPECT_NEAR(view.scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
  view.scroll->horizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(X(), -2000.0f, 0.01f);
  EXPECT_FLOAT_EQ(view.scroll->verticalNormalizedPosition(), 0.0f);  // fits: no room to scroll
  view.scroll->contentPosition({-250.0f, 0.0f});
  EXPECT_NEAR(view.scroll->horizontalNormalizedPosition(), 0.125f, 1e-5f);
  w.world.Step(5);
  EXPECT_NEAR(X(), -250.0f, 0.01f);  // no glide left over
}

TEST_F(ScrollRectTest, ATapPressesAButtonOnTheContentAndADragNever) {
  Make(3000);
  auto* row = view.content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing(20);
  std::vector<std::string> clicks;
  for (int i = 0; i < 12; ++i) {
    GameObject* icon = w.ImageObject("Icon" + std::to_string(i), view.content->gameObject(), {0, 0}, {180, 180});
    icon->AddComponent<ui::Button>()->onClick().AddListener([&clicks, i] { clicks.push_back("Icon" + std::to_string(i)); });
  }
  w.world.Step();
  // Icon 1 spans 200..380 from the content's left edge, which stands at -588 from the centre.
  const glm::vec2 icon1{-588.0f + 290.0f, 0.0f};
  w.script->Press(0, Screen(icon1));
  w.script->Release(0);
  w.world.Step(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"Icon1"});

  clicks.clear();
  view.scroll->inertia(false);
  Drag(icon1, -200, 5);
  EXPECT_TRUE(clicks.empty());
  EXPECT_NEAR(X(), -200.0f, 0.01f);
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

TEST_F(ScrollRectTest, TheKeyboardFocusScrollsItsWidgetIntoView) {
  Make(3000);
  auto* row = view.content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing(20);
  row->fitWidth(true);
  std::vector<GameObject*> icons;
  for (int i = 0; i < 12; ++i) {
    icons.push_back(w.ImageObject("Icon" + std::to_string(i), view.content->gameObject(), {0, 0}, {180, 180}));
    icons.back()->AddComponent<ui::Button>();
  }
  w.world.Step();
  // Icons 0-5 fit in the 1176-pixel view (icon 5 ends at 1180, just past it).
  w.events->Focus(icons[4]);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  for (int i = 0; i < 3; ++i) w.script->Key(engine::KeyCode::Right);
  w.world.Step(4);
  EXPECT_EQ(w.events->focused(), icons[7]);
  // Icon 7 (1400..1580, grown about its centre while focused) has its right edge at the view's.
  const float grown = 180.0f * (icons[7]->GetComponent<ui::Button>()->focusScale() - 1.0f) * 0.5f;
  EXPECT_NEAR(X(), -(1580.0f + grown - 1176.0f), 0.01f);
  w.events->Focus(icons[0]);
  EXPECT_NEAR(X(), 0.0f, 0.01f);
}

TEST_F(ScrollRectTest, MaskedContentIsClippedInTheDrawListAndTakesNoTapsOutside) {
  Make(3000);
  std::vector<std::string> clicks;
  // Half inside the view's left edge (at -588), half outside it.
  GameObject* icon = w.ImageObject("Edge", view.content->gameObject(), {0, 0}, {200, 200});
  icon->GetComponent<engine::RectTransform>()->anchorMin({0, 0.5f});
  icon->GetComponent<engine::RectTransform>()->anchorMax({0, 0.5f});
  icon->GetComponent<engine::RectTransform>()->anchoredPosition({0, 0});
  icon->AddComponent<ui::Button>()->onClick().AddListener([&] { clicks.push_back("Edge"); });
  GameObject* far = w.ImageObject("Far", view.content->gameObject(), {0, 0}, {200, 200});
  far->GetComponent<engine::RectTransform>()->anchorMin({0, 0.5f});
  far->GetComponent<engine::RectTransform>()->anchorMax({0, 0.5f});
  far->GetComponent<engine::RectTransform>()->anchoredPosition({2000, 0});
  w.world.Step();

  engine::DrawList list;
  w.ui->BuildDrawList(list);
  const glm::vec4 viewport{960 - 588, 540 - 138, 1176, 276};
  int edgeItems = 0;
  for (const engine::DrawItem& item : list.items()) {
    if (item.v[0].position.x < 960 - 588 - 50) {
      ++edgeItems;
      EXPECT_TRUE(item.clipped);
      EXPECT_EQ(item.clipRect, viewport);
    }
    EXPECT_LT(item.v[0].position.x, 960 + 600) << "the far icon lies outside the view and is not drawn";
  }
  EXPECT_EQ(edgeItems, 1);

  w.script->Press(0, Screen({-588 - 50, 0}));  // on the icon, outside the view
  w.script->Release(0);
  w.script->Press(0, Screen({-588 + 50, 0}));  // on the icon, inside the view
  w.script->Release(0);
  w.world.Step(4);
  EXPECT_EQ(clicks, std::vector<std::string>{"Edge"});
}

TEST_F(ScrollRectTest, MasksInsideMasksClipToWhatTheyShare) {
  Make(3000);
  GameObject* inner = w.Rect("Inner", view.content->gameObject(), {0, 0}, {300, 100});
  inner->GetComponent<engine::RectTransform>()->anchorMin({0, 0.5f});
  inner->GetComponent<engine::RectTransform>()->anchorMax({0, 0.5f});
  inner->GetComponent<engine::RectTransform>()->anchoredPosition({0, 0});  // straddles the view's edge
  inner->AddComponent<ui::RectMask>();
  w.ImageObject("Picture", inner, {0, 0}, {400, 400});
  w.world.Step();
  engine::DrawList list;
  w.ui->BuildDrawList(list);
  bool found = false;
  for (const engine::DrawItem& item : list.items())
    if (item.v[2].position.y > 540 + 150) {  // only the 400-pixel picture reaches this high
      found = true;
      EXPECT_TRUE(item.clipped);
      EXPECT_EQ(item.clipRect, glm::vec4(960 - 588, 540 - 50, 150, 100));
    }
  EXPECT_TRUE(found);
}

}  // namespace

// The user interface's per-frame cost on a menu canvas of some 300 widgets: a masked scroll row of
// 64 icons, four dropdowns, a dozen toggles and buttons, and labels. Each frame a finger drags the
// row (or lets it glide), and the frame runs the event system's delivery, the layout and the
// building of the sorted, batched draw list. Goal: at most 0.3 ms a frame in Release.

#include <benchmark/benchmark.h>

#include "goals.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget_factory.h"

namespace {

using namespace engine;

// Built piecewise: GCC 12 warns wrongly (-Wrestrict) about "literal" + std::to_string at -O3.
std::string Numbered(const char* prefix, int i) {
  std::string text(prefix);
  text.append(std::to_string(i));
  return text;
}

ui::Text* Label(Engine& e, GameObject* parent, const std::string& text, glm::vec2 anchor, glm::vec2 at) {
  GameObject* o = CreateRectObject(e, "Label", parent->transform());
  PlaceRect(o, anchor, at, {300, 50});
  auto* label = o->AddComponent<ui::Text>();
  label->fontSize(30);
  label->raycastTarget(false);
  label->text(text);
  return label;
}

// The menu: returns the row's scroll view.
ui::ScrollRect* BuildMenu(Engine& e) {
  GameObject* canvas = CreateRectObject(e, "Canvas");
  canvas->AddComponent<ui::Canvas>();
  GameObject* safe = CreateRectObject(e, "Safe Area", canvas->transform());
  safe->AddComponent<ui::SafeAreaFitter>();

  ui::ScrollView row = ui::CreateScrollView(e, safe->transform(), "Row", {1600, 260}, true, false);
  PlaceRect(row.root, {0.5f, 0}, {0, 200}, {1600, 260});
  auto* line = row.content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  line->spacing(24);
  line->fitWidth(true);
  for (int i = 0; i < 64; ++i) {
    GameObject* icon = CreateRectObject(e, "Icon", row.content->transform());
    PlaceRect(icon, {0, 0.5f}, {0, 0}, {200, 200});
    icon->AddComponent<ui::Image>();
    icon->AddComponent<ui::Button>();
    GameObject* picture = CreateRectObject(e, "Picture", icon->transform());
    PlaceRect(picture, glm::vec2(0.5f), {0, 0}, {180, 180});
    picture->AddComponent<ui::Image>()->raycastTarget(false);
  }
  for (int i = 0; i < 4; ++i) {
    GameObject* d = ui::CreateDropdown(e, safe->transform(), "Filter");
    PlaceRect(d, {1, 1}, {-60.0f - 500.0f * float(i % 2), -60.0f - 120.0f * float(i / 2)}, {460, 100});
    d->GetComponent<ui::Dropdown>()->AddOptions(std::vector<std::string>{"Common", "Rare", "Epic", "Legendary"});
  }
  for (int i = 0; i < 12; ++i) {
    GameObject* t = ui::CreateToggle(e, safe->transform(), "Toggle", Numbered("Setting ", i));
    PlaceRect(t, {0, 1}, {40.0f + 460.0f * float(i / 6), -300.0f - 90.0f * float(i % 6)}, {420, 80});
  }
  for (int i = 0; i < 12; ++i) {
    GameObject* b = CreateRectObject(e, "Button", safe->transform());
    PlaceRect(b, {0, 1}, {40.0f + 160.0f * float(i), -40.0f}, {140, 80});
    b->AddComponent<ui::Image>();
    b->AddComponent<ui::Button>();
    Label(e, b, Numbered("B", i), glm::vec2(0.5f), {0, 0});
  }
  for (int i = 0; i < 100; ++i)
    Label(e, safe, Numbered("Label ", i), {0.5f, 0.5f}, {float(i % 10) * 110.0f - 500.0f, float(i / 10) * 40.0f - 100.0f});
  return row.scroll;
}

int CountGraphics(Engine& e) {
  std::vector<ui::Graphic*> graphics;
  for (ui::Canvas* c : ui::UiSystem::Of(e)->CanvasesInDrawOrder()) c->CollectGraphics(graphics, false);
  return int(graphics.size());
}

// One frame of the menu while a finger drags the row back and forth (state 0) or the row glides
// and springs (state 1, a flick now and then), or with a dropdown's list open (state 2).
void BM_MenuCanvasFrame(benchmark::State& state) {
  Engine e;
  e.log().SetEchoToStderr(false);
  Input& input = Input::Of(e);
  auto* ui = e.AddSystem<ui::UiSystem>(e);
  ui->screenSize({1920, 1080});
  e.AddSystem<ui::EventSystem>();
  auto* render = e.AddSystem<RenderSystem>(Screen{1920, 1080});
  ui::ScrollRect* row = nullptr;
  e.OpenEmptyScene("Menu", [&](Engine& engine) { row = BuildMenu(engine); });
  ScriptedInput script(input);
  e.RunFrame(1.0f / 60.0f);
  if (state.range(0) == 2) {
    script.Press(0, {1920 - 60 - 230, 1080 - 60 - 50});
    script.Release(0);
    script.Feed();
    e.RunFrame(1.0f / 60.0f);
    script.Feed();
    e.RunFrame(1.0f / 60.0f);
  }
  const glm::vec2 at{960, 330};
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (script.done() && state.range(0) == 0) {
      script.Press(1, at);
      script.Drag(1, {at, at - glm::vec2(600, 0), at}, 60);
      script.Release(1);
    } else if (script.done() && state.range(0) == 1) {
      script.Press(1, at);
      script.Drag(1, {at, at - glm::vec2(500, 0)}, 5);
      script.Release(1);
      script.Idle(120);
    }
    script.Feed();
    e.RunFrame(1.0f / 60.0f);
    benchmark::DoNotOptimize(render->lastDrawList().size());
    ++frames;
  }
  state.counters["graphics"] = double(CountGraphics(e));
  state.counters["quads"] = double(render->lastDrawList().size());
  state.counters["batches"] = double(render->lastBatchCount());
  benchmark::DoNotOptimize(row);
  if (state.range(0) == 0) bench::TimeGoal(state, 300);
}
BENCHMARK(BM_MenuCanvasFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

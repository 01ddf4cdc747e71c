#pragma once
// A headless world with the systems the user interface needs (input, the UI system at a set
// screen size, the event system) and helpers that build canvases and widgets.

#include <memory>
#include <string>

#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

class UiTestWorld {
 public:
  explicit UiTestWorld(glm::vec2 screen = {1920, 1080}) {
    input = world.engine().AddSystem<Input>();
    ui = world.engine().AddSystem<ui::UiSystem>(world.engine());
    ui->screenSize(screen);
    events = world.engine().AddSystem<ui::EventSystem>();
    script = std::make_unique<ScriptedInput>(*input);
    world.runner().OnBeforeFrame([this](auto) { script->Feed(); });
  }

  Engine& engine() { return world.engine(); }

  GameObject* Canvas(const std::string& name = "Canvas", int sortOrder = 0) {
    GameObject* o = CreateRectObject(engine(), name);
    o->AddComponent<ui::Canvas>()->sortOrder(sortOrder);
    return o;
  }

  // A rectangle of `size` canvas pixels whose centre is `centre` canvas pixels from the
  // parent's centre.
  GameObject* Rect(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
    GameObject* o = CreateRectObject(engine(), name, parent->transform());
    auto* rect = o->GetComponent<RectTransform>();
    rect->sizeDelta(size);
    rect->anchoredPosition(centre);
    return o;
  }

  GameObject* ImageObject(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
    GameObject* o = Rect(name, parent, centre, size);
    o->AddComponent<ui::Image>();
    return o;
  }

  TestWorld world;
  Input* input = nullptr;
  ui::UiSystem* ui = nullptr;
  ui::EventSystem* events = nullptr;
  std::unique_ptr<ScriptedInput> script;
};

}  // namespace engine::testing

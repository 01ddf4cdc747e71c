// Rich-text labels: markup written by code and by translators ("<sprite=0>", "<size=30>",
// "<font=…>", "<color=#…>", "<b>") is parsed, laid out in the label's rectangle and drawn. Any
// text, in any rectangle and size, is shown without a crash.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backends/headless/test_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_system.h"
#include "support.h"

namespace {

struct Scene {
  engine::TestWorld world;
  engine::RenderSystem* render = nullptr;
  engine::ui::RichText* label = nullptr;
  engine::RectTransform* rect = nullptr;
  std::vector<engine::SpritePtr> icons;

  Scene() {
    world.log().StopCapture();
    engine::Engine& e = world.engine();
    auto* ui = e.AddSystem<engine::ui::UiSystem>(e);
    ui->screenSize({1920, 1080});
    render = e.AddSystem<engine::RenderSystem>(engine::Screen{1920, 1080});
    const engine::TextureId coin = render->textures().Create(1, 1, {255, 200, 0, 255});
    for (int i = 0; i < 3; ++i) icons.push_back(engine::Sprite::FromTexture(coin, 1, 1));
    engine::GameObject* canvas = engine::CreateRectObject(e, "Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* text = engine::CreateRectObject(e, "Label", canvas->transform());
    rect = text->GetComponent<engine::RectTransform>();
    label = text->AddComponent<engine::ui::RichText>();
  }
};

bool Finite(glm::vec2 point) { return std::isfinite(point.x) && std::isfinite(point.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scene* scene = new Scene;
  // The label's settings come from the input's last bytes, the text from the rest.
  FuzzedDataProvider input(data, size);
  const float fontSize = input.ConsumeIntegralInRange<int>(1, 200);
  const float width = input.ConsumeIntegralInRange<int>(0, 2000);
  const float height = input.ConsumeIntegralInRange<int>(0, 1200);
  const auto horizontal = engine::HorizontalAlignment(input.ConsumeIntegralInRange<int>(0, 2));
  const auto vertical = engine::VerticalAlignment(input.ConsumeIntegralInRange<int>(0, 2));
  const bool wordWrap = input.ConsumeBool();
  const float lineSpacing = input.ConsumeIntegralInRange<int>(-50, 50);
  const std::size_t iconCount = input.ConsumeIntegralInRange<std::size_t>(0, scene->icons.size());
  const std::string text = input.ConsumeRemainingBytesAsString();

  engine::ui::RichText& label = *scene->label;
  scene->rect->sizeDelta({width, height});
  label.fontSize(fontSize);
  label.alignment(horizontal, vertical);
  label.wordWrap(wordWrap);
  label.lineSpacing(lineSpacing);
  label.sprites({scene->icons.begin(), scene->icons.begin() + std::ptrdiff_t(iconCount)});
  label.text(text);
  const engine::TextLayout& layout = label.layout();
  // Every size a tag can set is a finite one, so every glyph lands somewhere.
  for (const engine::GlyphQuad& glyph : layout.glyphs)
    fuzz::Check(Finite(glyph.min) && Finite(glyph.max), "a glyph was laid out off every finite position");
  for (const engine::IconQuad& icon : layout.icons)
    fuzz::Check(Finite(icon.min) && Finite(icon.max), "an icon was laid out off every finite position");
  fuzz::Check(Finite(layout.size), "the laid-out text has no finite size");
  scene->render->BuildFrame(scene->world.engine());
  return 0;
}

/*
 * Builds a demonstration scene whose pictures are all painted in code. Registration stores a scene
 * builder; when the scene opens, the builder finds or adds the render system, paints the pictures
 * into an atlas, uploads its pages as textures and hands the resulting Art to BuildWorld and then
 * BuildInterface. Sprites are looked up by the names given to the atlas builder, so those strings
 * have to agree. The button reaches PressCounter through an operation name, which ties the
 * registration, the operation table and the button's binding together.
 */
#include "harness/showcase/showcase_scene.h"

#include "harness/showcase/widget_gallery.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/paint/atlas_builder.h"
#include "engine/paint/painter.h"
#include "engine/render/camera.h"
#include "engine/render/light_2d.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// Counts the showcase button's presses on its label.
class PressCounter : public Behaviour {
  ENGINE_COMPONENT(PressCounter)

 public:
  Ref<ui::Text> label;
  int presses = 0;
  // Called through the operation name "Count". The number grows even when the label is gone; only
  // the text update is skipped.
  void Count() {
    ++presses;
    if (label) label->text("Pressed " + std::to_string(presses) + " · Нажато " + std::to_string(presses));
  }
};

Image PaintSky() {
  Image image(512, 256);
  Painter painter(image);
  painter.FillRect({0, 0}, {512, 256},
                   Paint::Linear({0, 0}, {0, 256}, {{0.0f, Color::Hex(0x1d2748)}, {0.7f, Color::Hex(0x6b5a7a)},
                                                    {1.0f, Color::Hex(0xd9a47a)}}));
  return image;
}

Image PaintHills() {
  Image image(512, 128);
  Painter painter(image);
  // The settings are constants, so the ridge keeps one shape from one opening to the next.
  ValueNoise noise(NoiseSettings{7, 48.0f, 3, 0.5f, 2.0f, 0, 0});
  // The outline runs from one corner at y 128 along the ridge, a point every 8 pixels (65 in all),
  // to the other corner; closing the polygon then gives the flat base.
  std::vector<glm::vec2> outline{{0, 128}};
  for (int x = 0; x <= 512; x += 8) outline.push_back({float(x), 40.0f + 50.0f * noise.At({float(x), 0.0f})});
  outline.push_back({512, 128});
  painter.FillPolygon(outline, Paint::Linear({0, 30}, {0, 128}, {{0.0f, Color::Hex(0x2c3b2a)}, {1.0f, Color::Hex(0x111811)}}));
  return image;
}

Image PaintCoin() {
  Image image(128, 128);
  Painter painter(image);
  Path ring;
  ring.AddCircle({64, 64}, 58);
  // Painted from back to front: the glow, a dark disc of radius 56, then the bright one of radius
  // 48, which leaves an 8 pixel rim. The gradient's centre sits off the coin's centre, so the
  // highlight looks lit from one side.
  painter.Glow(ring, Color::Hex(0xffc040, 0.8f), 8.0f);
  painter.FillCircle({64, 64}, 56, Paint::Solid(Color::Hex(0x8a5a00)));
  painter.FillCircle({64, 64}, 48, Paint::Radial({50, 46}, 70, {{0.0f, Color::Hex(0xfff0a0)}, {1.0f, Color::Hex(0xd99a00)}}));
  return image;
}

Image PaintBlade() {
  Image image(256, 48);
  Painter painter(image);
  Path edge;
  edge.AddCapsule({60, 24}, {236, 24}, 9);
  painter.Glow(edge, Color::Hex(0x60a0ff, 0.9f), 5.0f);
  // The gradient runs from 15 to 33, which is the capsule's axis at 24 plus and minus its radius
  // of 9. Grip and guard come afterwards, so that the guard (56 to 68) hides the joint between the
  // grip's end at 64 and the blade.
  painter.FillCapsule({60, 24}, {236, 24}, 9, Paint::Linear({0, 15}, {0, 33}, {{0.0f, Color::Hex(0xf4f7ff)}, {1.0f, Color::Hex(0x7d8aa6)}}));
  painter.FillRoundedRect({8, 17}, {64, 31}, 6, Paint::Solid(Color::Hex(0x5a3218)));
  painter.FillRoundedRect({56, 4}, {68, 44}, 4, Paint::Solid(Color::Hex(0xc8a040)));
  return image;
}

Image PaintSpark() {
  Image image(32, 32);
  Painter painter(image);
  // White fading to clear, so the particle system's colours alone decide the hue.
  painter.FillCircle({16, 16}, 15, Paint::Radial({16, 16}, 15, {{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}}));
  return image;
}

Image PaintButton() {
  Image image(256, 96);
  Painter painter(image);
  painter.FillRoundedRect({2, 2}, {254, 94}, 20, Paint::Solid(Color::Hex(0x1a1a22, 0.9f)));
  // Inset by 4 pixels on each side, which leaves the dark shape below showing as a border.
  painter.FillRoundedRect({6, 6}, {250, 90}, 17, Paint::Linear({0, 6}, {0, 90}, {{0.0f, Color::Hex(0x4f7bd8)}, {1.0f, Color::Hex(0x2a4690)}}));
  return image;
}

// The uploaded pages and the atlas that refers to them; pages[i] has to be the texture of atlas
// page i.
struct Art {
  std::vector<TextureId> pages;
  Atlas atlas;
  // Gives a null sprite for a name the atlas lacks, so a mistyped name is not reported here.
  SpritePtr Get(const char* name, float pixelsPerUnit) const {
    const AtlasEntry* entry = atlas.Find(name);
    return entry ? Sprite::FromAtlas(*entry, pages[size_t(entry->page)], pixelsPerUnit) : nullptr;
  }
};

Art PaintArt(TextureStore& textures) {
  AtlasBuilder builder;
  builder.Add("sky", PaintSky());
  builder.Add("hills", PaintHills());
  builder.Add("coin", PaintCoin());
  builder.Add("blade", PaintBlade(), {0.1f, 0.5f});
  builder.Add("spark", PaintSpark());
  builder.Add("button", PaintButton());
  Art art;
  art.atlas = builder.Build();
  // Uploads in atlas order, because Get uses an entry's page number as the index into this list.
  for (const Image& page : art.atlas.pages)
    art.pages.push_back(textures.CreateFromImage(page, {TextureFilter::Linear, false, "showcase"}));
  return art;
}

SpriteRenderer* AddSprite(Engine& e, const char* name, const SpritePtr& sprite, glm::vec3 at, int order) {
  GameObject* o = e.CreateObject(name);
  o->transform()->position(at);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite(sprite);
  r->sortingOrder(order);
  return r;
}

void BuildWorld(Engine& e, const Art& art) {
  GameObject* cameraObject = e.CreateObject("Main Camera");
  cameraObject->tag(engine::Camera::kMainCameraTag);
  cameraObject->transform()->position({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize(5.0f);
  camera->backgroundColor({0.04f, 0.04f, 0.07f, 1});

  // One lit material shared by sky and hills. The coin and the blades are not given it and keep
  // the renderer's default.
  const MaterialPtr lit = Material::MakeLit("ShowcaseLit", glm::vec3(0.3f));
  // 512 by 256 pixels at 25.6 a unit make 20 by 10 units, and the horizontal scale of 1.6 widens
  // that to 32.
  auto* sky = AddSprite(e, "Sky", art.Get("sky", 25.6f), {0, 0.5f, 5}, -10);
  sky->transform()->localScale({1.6f, 1.0f, 1});
  sky->material(lit);
  auto* hills = AddSprite(e, "Hills", art.Get("hills", 32.0f), {0, -3.0f, 2}, -5);
  hills->transform()->localScale({1.6f, 1.0f, 1});
  hills->material(lit);
  AddSprite(e, "Coin", art.Get("coin", 128), {-3.5f, -1.8f, 0}, 0);
  AddSprite(e, "Blade", art.Get("blade", 100), {0.5f, -0.5f, 0}, 1)->transform()->localEulerAngles({0, 0, 20});
  // Half a turn about the vertical axis shows the same sprite from behind, which mirrors it
  // without a second picture.
  AddSprite(e, "Blade Mirrored", art.Get("blade", 100), {-0.5f, 0.8f, 0}, 1)->transform()->localEulerAngles({0, 180, -10});

  const std::pair<glm::vec3, glm::vec3> lights[] = {{{-5, -1, 0}, {1.0f, 0.55f, 0.2f}}, {{5, 1, 0}, {0.3f, 0.5f, 1.0f}}};
  for (const auto& [at, color] : lights) {
    GameObject* o = e.CreateObject("Light");
    o->transform()->position(at);
    auto* light = o->AddComponent<Light2D>();
    light->color(color);
    light->intensity(1.5f);
    light->radius(7);
  }

  GameObject* fountain = e.CreateObject("Sparks");
  fountain->transform()->position({4, -3.2f, 0});
  // Turns the emitter's z axis to point up, so the sparks rise before gravity bends them back.
  fountain->transform()->localEulerAngles({-90, 0, 0});
  auto* sparks = fountain->AddComponent<ParticleSystem>();
  sparks->sprite = art.Get("spark", 100);
  // With lives of 0.8 to 1.4 seconds, 120 sparks a second keep roughly 96 to 168 alive at once.
  sparks->rateOverTime = 120;
  sparks->startLifetime = MinMaxFloat(0.8f, 1.4f);
  sparks->startSpeed = MinMaxFloat(3, 5);
  sparks->startSize = MinMaxFloat(0.12f, 0.3f);
  sparks->gravityModifier = 0.4f;
  sparks->shapeAngle = 20;
  sparks->shapeRadius = 0.1f;
  sparks->simulationSpace = SimulationSpace::World;
  sparks->blend = BlendMode::Additive;
  sparks->sortingOrder = 5;
  // Opacity stays full until 60% of a spark's life and then falls to zero, passing one half at
  // 80%, while the colour goes from pale yellow to orange red.
  sparks->colorOverLifetime(Gradient({{glm::vec3(1, 0.95f, 0.6f), 0}, {glm::vec3(1, 0.3f, 0.05f), 1}},
                                     {{1, 0}, {1, 0.6f}, {0, 1}}));
}

// Uses one point as both anchors and the pivot, so the size stays fixed and the position is an
// offset from the matching point of the parent. For the button, {1, 0} with {-80, 80} puts its
// bottom-right corner 80 in from the right and 80 up. CreateRectObject has to supply a
// RectTransform, since the cast is unchecked.
GameObject* AddRect(Engine& e, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject* o = CreateRectObject(e, name, parent->transform());
  auto* rect = static_cast<RectTransform*>(o->transform());
  rect->anchorMin(anchor);
  rect->anchorMax(anchor);
  rect->pivot(anchor);
  rect->sizeDelta(size);
  rect->anchoredPosition(position);
  return o;
}

void BuildInterface(Engine& e, const Art& art, TextureStore& textures) {
  GameObject* canvas = CreateRectObject(e, "Canvas");
  canvas->AddComponent<ui::Canvas>();

  GameObject* title = AddRect(e, "Title", canvas, {0, 1}, {60, -50}, {1400, 200});
  auto* titleText = title->AddComponent<ui::RichText>();
  titleText->fontSize(72);
  titleText->alignment(HorizontalAlignment::Left, VerticalAlignment::Top);
  titleText->text("Steelwave <color=#ffcc40>Сталь и волна</color>\n<size=40>Kills 1200 · Убийства 1200 <sprite=0> 7</size>");
  // The <sprite=0> tag in the text picks the first entry of this list, the coin.
  titleText->sprites({art.Get("coin", 100)});

  GameObject* buttonObject = AddRect(e, "Button", canvas, {1, 0}, {-80, 80}, {420, 150});
  auto* background = buttonObject->AddComponent<ui::Image>();
  background->sprite(art.Get("button", 100));
  auto* button = buttonObject->AddComponent<ui::Button>();
  GameObject* labelObject = AddRect(e, "Label", buttonObject, {0.5f, 0.5f}, {0, 0}, {400, 140});
  auto* label = labelObject->AddComponent<ui::Text>();
  label->fontSize(40);
  label->alignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  // The label covers most of the button; with raycasts off, presses go to the button's own image.
  label->raycastTarget(false);
  label->text("Press me · Нажми");

  auto* counter = buttonObject->AddComponent<PressCounter>();
  counter->label = label;
  // The name has to match the one in PressCounter's operation table below.
  button->onClick().AddOperation(Ref<Behaviour>(counter), "Count");

  showcase::BuildWidgetGallery(e, canvas, textures);
}

}  // namespace

// Maps the name the button stores to the method it runs; renaming one side alone breaks the press.
ENGINE_OPERATIONS(PressCounter) { ops.Add("Count", &PressCounter::Count); }

void RegisterShowcaseScene(Engine& engine) {
  engine.operations().Register<PressCounter>();
  engine.RegisterScene(kShowcaseScene, [](Engine& e) {
    // Reuses a render system that is already there, so opening the scene again does not add a
    // second.
    RenderSystem* render = RenderSystem::Of(e);
    if (!render) render = e.AddSystem<RenderSystem>();
    // Painted once per scene opening; the textures live as long as the render system.
    const Art art = PaintArt(render->textures());
    BuildWorld(e, art);
    BuildInterface(e, art, render->textures());
  });
}

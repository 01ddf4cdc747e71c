#include "content/arenas/arena_scenery.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/arenas/arena_art.h"
#include "content/arenas/torch_flicker.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light_2d.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "frontend/castle_lights_control.h"
#include "frontend/lights_control.h"
#include "scenery/parallaxing.h"
#include "scenery/tiling.h"
#include "vocabulary/names.h"

namespace {

using engine::GameObject;
using engine::SpritePtr;

// Depths (the parallax factor is -z, see Parallaxing) and heights of the layers, far to near.
// The sky sits just in front of the camera's plane with factor 1 and follows the view exactly.
struct LayerPlace {
  const char* name;
  float y;  // world y of the strip's pivot
  float z;
  int sortingOrder;
};
constexpr LayerPlace kSkyPlace{"Sky", 0.0f, -1.0f, -100};
constexpr LayerPlace kSkyStripPlace{"Clouds", 3.2f, 9.0f, -90};
constexpr LayerPlace kFarPlace{"Far", -4.0f, 7.0f, -80};
constexpr LayerPlace kMidPlace{"Mid", -4.0f, 4.0f, -70};
constexpr LayerPlace kNearPlace{"Near", -3.6f, 1.5f, -60};
constexpr LayerPlace kGroundPlace{"Ground", kArenaGroundY, 0.0f, -50};
constexpr int kFixtureOrder = -55;

// Follow rates per second (at 60 frames a second a layer at depth z keeps z * 4 / 60 of the
// camera's movement); the sky's rate lands it on its target every frame.
constexpr float kSmoothing = 4.0f;
constexpr float kBackgroundSmoothing = 1000.0f;
constexpr int kBackgroundMargin = 1;

struct ArenaSprites {
  SpritePtr sky;
  SpritePtr skyStrip;
  SpritePtr far;
  SpritePtr mid;
  SpritePtr near;
  SpritePtr ground;
  std::vector<std::pair<arena_art::FixtureArt, SpritePtr>> fixtures;
  engine::MaterialPtr lit;
};

// The arenas' textures, painted the first time each arena opens in an engine and kept with it.
class ArenaArtCache : public engine::EngineSystem {
 public:
  const ArenaSprites& Get(engine::TextureStore& textures, const std::string& name, arena_art::ArenaArt (*paint)()) {
    auto found = sprites_.find(name);
    if (found != sprites_.end()) return found->second;
    return sprites_.emplace(name, Make(textures, name, paint)).first->second;
  }

 private:

  // The texture takes the painted pixels themselves, so an arena's pictures are never held twice.
  static SpritePtr Upload(engine::TextureStore& textures, arena_art::LayerArt&& art, const std::string& name) {
    // Rows that show nothing are left off the quad: phones are limited by the pixels they fill.
    std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::FromTextureShownRows(engine::kWhiteTexture, art.image, art.pivot, art.pixelsPerUnit, name);
    // Its painter repaints it, so the texture lets its pixels go once uploaded.
    sprite->texture = textures.CreateFromImage(std::move(art.image), {engine::TextureFilter::Linear, false, name},
                                               std::move(art.repaint));
    return sprite;
  }

  static ArenaSprites Make(engine::TextureStore& textures, const std::string& prefix, arena_art::ArenaArt (*paint)()) {
    arena_art::ArenaArt art = paint();
    ArenaSprites s;
    s.sky = Upload(textures, {std::move(art.sky), arena_art::kSkyPixelsPerUnit, {0.5f, 0.5f}, std::move(art.repaintSky)},
                   prefix + "Sky");
    s.skyStrip = Upload(textures, std::move(art.skyStrip), prefix + kSkyStripPlace.name);
    s.far = Upload(textures, std::move(art.far), prefix + kFarPlace.name);
    s.mid = Upload(textures, std::move(art.mid), prefix + kMidPlace.name);
    s.near = Upload(textures, std::move(art.near), prefix + kNearPlace.name);
    s.ground = Upload(textures, std::move(art.ground), prefix + kGroundPlace.name);
    for (arena_art::FixtureArt& fixture : art.fixtures) {
      SpritePtr sprite = Upload(textures, std::move(fixture.art), prefix + fixture.name);
      s.fixtures.emplace_back(std::move(fixture), std::move(sprite));
    }
    if (art.litAmbient) s.lit = engine::Material::MakeLit(prefix + "Lit", *art.litAmbient);
    return s;
  }

  std::map<std::string, ArenaSprites> sprites_;
};

engine::SpriteRenderer* AddRenderer(GameObject* object, const SpritePtr& sprite, int order,
                                    const engine::MaterialPtr& material) {
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sprite(sprite);
  renderer->sortingOrder(order);
  renderer->material(material);
  return renderer;
}

// A layer object at its depth with one tiling strip as its child, so the strip's copies join
// the layer and move with it.
GameObject* AddTiledLayer(engine::Engine& engine, ArenaScenery& out, const LayerPlace& place, float x,
                          const SpritePtr& sprite, const engine::MaterialPtr& material) {
  GameObject* layer = engine.CreateObject(place.name, out.root->transform());
  layer->transform()->position({x, place.y, place.z});
  GameObject* strip = engine.CreateObject(std::string(place.name) + "Strip", layer->transform());
  AddRenderer(strip, sprite, place.sortingOrder, material);
  strip->AddComponent<Tiling>();
  out.strips.push_back(strip);
  return layer;
}

void AddFixtures(engine::Engine& engine, ArenaScenery& out, GameObject* layer, float x, const ArenaSprites& sprites) {
  int index = 0;
  for (const auto& [fixture, sprite] : sprites.fixtures)
    for (const glm::vec2& spot : fixture.spots) {
      GameObject* lamp = engine.CreateObject(fixture.name, layer->transform());
      lamp->transform()->position({x + spot.x, spot.y, layer->transform()->position().z});
      AddRenderer(lamp, sprite, kFixtureOrder, nullptr);
      GameObject* glow = engine.CreateObject(fixture.name + "Light", lamp->transform());
      glow->transform()->localPosition({fixture.lightOffset.x, fixture.lightOffset.y, 0.0f});
      auto* light = glow->AddComponent<engine::Light2D>();
      light->color(fixture.lightColor);
      light->intensity(fixture.intensity);
      light->radius(fixture.radius);
      light->falloff(1.4f);
      auto* flicker = glow->AddComponent<TorchFlicker>();
      flicker->amount = fixture.flicker;
      flicker->phase = 1.7f * float(index++);
      // The glow is an optional light: the visual-effects setting switches it off.
      glow->AddComponent<LightsControl>();
      out.lights.push_back(lamp);
    }
}

// The castle's torch glows gather under one light object, which switches them and the castle's
// lit materials with the visual-effects setting; the far towers take a lit material of their own
// that keeps their painted colours where no torch reaches.
void AddCastleLights(engine::Engine& engine, ArenaScenery& out, GameObject* near, const ArenaSprites& sprites) {
  GameObject* lights = engine.CreateObject("CastleLights", near->transform());
  for (GameObject* lamp : out.lights)
    for (engine::Transform* glow : std::vector<engine::Transform*>(lamp->transform()->children()))
      glow->SetParent(lights->transform(), true);
  auto* control = lights->AddComponent<CastleLightsControl>();
  control->mainMaterial = sprites.lit;
  control->backgroundMaterial = engine::Material::MakeLit("ArenaCastleBackgroundLit", glm::vec3(1.0f));
  control->defaultMaterial = nullptr;
  control->mainSprites.clear();
  for (const char* strip : {"MidStrip", "NearStrip", "GroundStrip"})
    for (GameObject* s : out.strips)
      if (s->name() == strip) control->mainSprites.emplace_back(s);
  for (GameObject* s : out.strips)
    if (s->name() == std::string(kFarPlace.name) + "Strip") control->backgroundSprite = s;
}

}  // namespace

namespace {

arena_art::ArenaArt (*PainterOf(ArenaKind kind))() {
  switch (kind) {
    case ArenaKind::Forest: return arena_art::PaintForest;
    case ArenaKind::Cave: return arena_art::PaintCave;
    case ArenaKind::Castle: return arena_art::PaintCastle;
  }
  return arena_art::PaintForest;
}

// castleLights: the castle's glows and lit materials are switched together (AddCastleLights).
ArenaScenery BuildScenery(engine::Engine& engine, const std::string& name, arena_art::ArenaArt (*paint)(),
                          engine::Transform* cameraRig, bool castleLights) {
  ArenaScenery out;
  engine::RenderSystem* render = engine::RenderSystem::Of(engine);
  const engine::Camera* camera = engine::Camera::main(engine);
  if (!render || !camera) {
    engine.log().Warning(std::string("ArenaScenery: no ") + (render ? "main camera" : "render system") + " for " +
                         name);
    return out;
  }
  auto* cache = engine.GetSystem<ArenaArtCache>();
  if (!cache) cache = engine.AddSystem<ArenaArtCache>();
  const ArenaSprites& sprites = cache->Get(render->textures(), name, paint);

  const glm::vec3 view = cameraRig ? camera->transform()->position() : glm::vec3(0.0f);
  out.root = engine.CreateObject("Scenery");

  GameObject* sky = engine.CreateObject(kSkyPlace.name, out.root->transform());
  sky->tag(Parallaxing::kBackgroundTag);
  sky->transform()->position({view.x, view.y, kSkyPlace.z});
  AddRenderer(sky, sprites.sky, kSkyPlace.sortingOrder, nullptr);
  out.layers.push_back(sky);

  out.layers.push_back(AddTiledLayer(engine, out, kSkyStripPlace, view.x, sprites.skyStrip, nullptr));
  out.layers.push_back(AddTiledLayer(engine, out, kFarPlace, view.x, sprites.far, nullptr));
  out.layers.push_back(AddTiledLayer(engine, out, kMidPlace, view.x, sprites.mid, sprites.lit));
  GameObject* near = AddTiledLayer(engine, out, kNearPlace, view.x, sprites.near, sprites.lit);
  out.layers.push_back(near);
  AddFixtures(engine, out, near, view.x, sprites);
  AddTiledLayer(engine, out, kGroundPlace, view.x, sprites.ground, sprites.lit);
  if (castleLights) AddCastleLights(engine, out, near, sprites);

  auto* parallaxing = out.root->AddComponent<Parallaxing>();
  parallaxing->smoothing = kSmoothing;
  parallaxing->backgroundSmoothing = kBackgroundSmoothing;
  parallaxing->offsetX = kBackgroundMargin;
  for (GameObject* layer : out.layers) parallaxing->backgrounds.push_back(layer->transform());
  return out;
}

}  // namespace

ArenaScenery BuildArenaScenery(engine::Engine& engine, ArenaKind kind, engine::Transform* cameraRig) {
  return BuildScenery(engine, ArenaSceneName(kind), PainterOf(kind), cameraRig, kind == ArenaKind::Castle);
}

ArenaScenery BuildTrainingGroundScenery(engine::Engine& engine, engine::Transform* cameraRig) {
  return BuildScenery(engine, vocabulary::scenes::kTutorial, arena_art::PaintTrainingGround, cameraRig, false);
}

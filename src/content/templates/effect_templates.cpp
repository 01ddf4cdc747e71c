/*
 * Paints the effect pictures into one set of named sprites, then assembles template objects that
 * draw with them: particle bursts, the coin and the ground stains. BuildEffectTemplates drives it:
 * it adds and uploads the sprites first, because the builders fetch them by name, then sets the
 * coin's layer rules and calls the builders. The particle builders start from AddOneShot and
 * override what differs. Where an effect has several systems, just the one on the root destroys
 * its object on stopping and the children go with it, so the root carries the longer-lived
 * particles.
 */
#include "content/templates/effect_templates.h"

#include <cmath>
#include <string>

#include "content/templates/coin_spin.h"
#include "content/templates/sprite_fade.h"
#include "content/templates/template_sprites.h"
#include "enemies/coin_behaviour.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace content::templates {
namespace {

using engine::Gradient;
using engine::MinMaxColor;
using engine::MinMaxFloat;
using engine::ParticleSystem;

// These names are the keys of the sprite set: a builder has to ask for a picture under the same
// name it was added with, so both sides use the constants.
constexpr const char* kDotSprite = "dot";
constexpr const char* kSparkSprite = "spark";
constexpr const char* kSmokeSprite = "smoke";
constexpr const char* kDropSprite = "drop";
constexpr const char* kCoinSprite = "coin";
constexpr const char* kHealthBarSprite = "health bar";
constexpr int kHealthBarPixelsHigh = 12;
constexpr int kCoinPixels = 96;

// The two ends of the drops' start colour. The drop picture is white, so this tint alone decides
// how the blood looks.
const glm::vec4 kBloodDark{0.36f, 0.01f, 0.03f, 1.0f};
const glm::vec4 kBloodBright{0.62f, 0.04f, 0.05f, 1.0f};

// Shared by the painting loop and BuildStain, so the key for a variant is spelled the same on both
// sides.
std::string StainSpriteName(int i) { return "stain " + std::to_string(i); }

// A one-shot effect: emits for `duration` seconds, lives out its particles, then goes away.
ParticleSystem* AddOneShot(engine::GameObject* object, float duration, bool destroyWhenDone) {
  auto* ps = object->AddComponent<ParticleSystem>();
  ps->looping = false;
  ps->playOnAwake = true;
  ps->duration = duration;
  // With no steady rate, a system emits just its bursts; the jet and the death smoke set their own
  // rate afterwards.
  ps->rateOverTime = 0.0f;
  // Particles already in the air keep their own path even if the object that emitted them moves or
  // turns.
  ps->simulationSpace = engine::SimulationSpace::World;
  // Destroy belongs on the root's system. A child system passes false, since it is removed
  // together with the root.
  ps->stopAction = destroyWhenDone ? engine::ParticleStopAction::Destroy : engine::ParticleStopAction::None;
  return ps;
}

// Sets alpha keys only, so the start colour keeps its hue. A drop living 0.5 seconds with
// holdUntil 0.7 stays at full alpha for 0.35 seconds, then fades to nothing over the last 0.15.
Gradient FadeOut(float holdUntil = 0.5f) { return Gradient({}, {{1.0f, 0.0f}, {1.0f, holdUntil}, {0.0f, 1.0f}}); }

// One bright glare at the heart of an effect, above its sparks.
void AddFlash(engine::Engine& engine, engine::GameObject* root, const TemplateSprites& sprites, float lifetime,
              float size, const glm::vec4& color, float holdUntil) {
  engine::GameObject* flash = engine.CreateObject("Flash", root->transform());
  ParticleSystem* f = AddOneShot(flash, 0.02f, false);
  f->shape = engine::ParticleShape::Point;
  // A single particle with no speed, so the flash is one still picture whose look depends on the
  // lifetime, size and colour passed in.
  f->bursts = {{0.0f, 1, 1, 0.01f}};
  f->startLifetime = MinMaxFloat(lifetime);
  f->startSpeed = MinMaxFloat(0.0f);
  f->startSize = MinMaxFloat(size);
  f->startColor = MinMaxColor(color);
  f->sprite = sprites.Get(kSparkSprite);
  f->blend = engine::BlendMode::Additive;
  // One above the sparks gives 73, still under the enemies' health bars at 76.
  f->sortingOrder = kSparkSortingOrder + 1;
  f->colorOverLifetime(FadeOut(holdUntil));
}

// The spray leaves toward +x from the template's own pose; an enemy struck from its right side
// turns it half about y, so the blood always flies away from the blow.
engine::GameObject* BuildBloodSpray(engine::Engine& engine, const TemplateSprites& sprites) {
  engine::GameObject* root = engine.CreateTemplate(kBloodSprayName);
  // A fine mist around the wound; its slower drops outlive the jet, so the root goes last.
  ParticleSystem* mist = AddOneShot(root, 0.12f, true);
  mist->shape = engine::ParticleShape::Circle;
  mist->shapeRadius = 0.05f;
  // The burst at 0.1 seconds must stay inside the 0.12 second duration to be emitted. Its drops
  // die between 0.75 and 0.95 seconds, while the last of the jet is gone by about 0.65, so
  // destroying the root does not cut the jet off. Keep that margin when changing either lifetime.
  mist->bursts = {{0.1f, 8, 1, 0.01f}};
  mist->startLifetime = MinMaxFloat(0.65f, 0.85f);
  mist->startSpeed = MinMaxFloat(0.2f, 0.6f);
  mist->startSize = MinMaxFloat(0.05f, 0.1f);
  mist->startColor = MinMaxColor(kBloodDark, kBloodBright);
  mist->gravityModifier = 0.15f;
  mist->sprite = sprites.Get(kDropSprite);
  mist->sortingOrder = kBloodSortingOrder;
  mist->colorOverLifetime(FadeOut());

  engine::GameObject* jet = engine.CreateObject("Jet", root->transform());
  jet->transform()->localEulerAngles({0.0f, 90.0f, 0.0f});  // the cone's axis from +z to +x
  ParticleSystem* spray = AddOneShot(jet, 0.1f, false);
  spray->shape = engine::ParticleShape::Cone;
  spray->shapeAngle = 14.0f;
  spray->shapeRadius = 0.03f;
  // Over the 0.1 second duration this adds about 30 drops to the 24 of the opening burst, which
  // stretches the spray into a stream instead of one clump.
  spray->rateOverTime = 300.0f;
  spray->bursts = {{0.0f, 24, 1, 0.01f}};
  spray->startLifetime = MinMaxFloat(0.3f, 0.55f);
  spray->startSpeed = MinMaxFloat(3.0f, 7.0f);
  spray->startSize = MinMaxFloat(0.03f, 0.08f);
  spray->startColor = MinMaxColor(kBloodDark, kBloodBright);
  // Eight times the mist's pull, so the fast jet arcs down while the mist nearly hangs in place.
  spray->gravityModifier = 1.2f;
  spray->sprite = sprites.Get(kDropSprite);
  spray->sortingOrder = kBloodSortingOrder;
  spray->colorOverLifetime(FadeOut(0.7f));
  return root;
}

// A radial puff of drops; at a death it is turned flat and splashes sideways along the ground.
engine::GameObject* BuildBloodBurst(engine::Engine& engine, const TemplateSprites& sprites) {
  engine::GameObject* root = engine.CreateTemplate(kBloodBurstName);
  ParticleSystem* ps = AddOneShot(root, 0.05f, true);
  ps->shape = engine::ParticleShape::Circle;
  ps->shapeRadius = 0.08f;
  ps->bursts = {{0.0f, 32, 1, 0.01f}};
  ps->startLifetime = MinMaxFloat(0.3f, 0.6f);
  ps->startSpeed = MinMaxFloat(0.8f, 3.0f);
  ps->startSize = MinMaxFloat(0.04f, 0.12f);
  ps->startColor = MinMaxColor(kBloodDark, kBloodBright);
  ps->gravityModifier = 0.8f;
  ps->sprite = sprites.Get(kDropSprite);
  // One above the spray, at 71, so the burst covers it but stays under the sparks at 72.
  ps->sortingOrder = kBloodSortingOrder + 1;
  ps->colorOverLifetime(FadeOut(0.6f));
  return root;
}

// Pale dust rising from the body behind the fighters (the template is spawned turned -90 about
// x, so its cone points up) with embers flung out of it; the falling body is the death's picture.
engine::GameObject* BuildDeathBurst(engine::Engine& engine, const TemplateSprites& sprites) {
  engine::GameObject* root = engine.CreateTemplate(kDeathBurstName);
  // The last puffs can live until about 1.65 seconds (0.25 of emission plus 1.4 of life), and the
  // embers are gone by about 0.75, so the root's system is the right one to remove the whole
  // effect.
  ParticleSystem* smoke = AddOneShot(root, 0.25f, true);
  smoke->shape = engine::ParticleShape::Cone;
  smoke->shapeAngle = 55.0f;
  smoke->shapeRadius = 0.3f;
  smoke->rateOverTime = 60.0f;
  smoke->bursts = {{0.0f, 14, 1, 0.01f}};
  smoke->startLifetime = MinMaxFloat(0.9f, 1.4f);
  smoke->startSpeed = MinMaxFloat(0.4f, 1.4f);
  smoke->startSize = MinMaxFloat(0.3f, 0.6f);
  smoke->startColor = MinMaxColor(glm::vec4(0.55f, 0.52f, 0.58f, 0.35f), glm::vec4(0.72f, 0.68f, 0.72f, 0.25f));
  // Negative gravity lets the dust keep drifting upward after its starting speed.
  smoke->gravityModifier = -0.05f;
  smoke->sprite = sprites.Get(kSmokeSprite);
  smoke->sortingOrder = kSmokeSortingOrder;
  // Each puff starts invisible and swells in, so it does not pop into view. One living 1 second
  // peaks at 0.15 seconds, is down to 0.7 of its peak at 0.6 and clears at 1.
  smoke->colorOverLifetime(Gradient({}, {{0.0f, 0.0f}, {1.0f, 0.15f}, {0.7f, 0.6f}, {0.0f, 1.0f}}));

  engine::GameObject* embers = engine.CreateObject("Embers", root->transform());
  ParticleSystem* sparks = AddOneShot(embers, 0.05f, false);
  sparks->shape = engine::ParticleShape::Cone;
  sparks->shapeAngle = 70.0f;
  sparks->shapeRadius = 0.15f;
  sparks->bursts = {{0.0f, 30, 1, 0.01f}};
  sparks->startLifetime = MinMaxFloat(0.3f, 0.7f);
  sparks->startSpeed = MinMaxFloat(2.0f, 4.5f);
  sparks->startSize = MinMaxFloat(0.05f, 0.12f);
  sparks->startColor = MinMaxColor(glm::vec4(1.0f, 0.85f, 0.5f, 1.0f), glm::vec4(1.0f, 0.45f, 0.15f, 1.0f));
  sparks->gravityModifier = 0.9f;
  sparks->sprite = sprites.Get(kSparkSprite);
  sparks->blend = engine::BlendMode::Additive;
  sparks->sortingOrder = kSparkSortingOrder;
  // The colour keys cool from white to orange while alpha falls from the first moment, and under
  // additive blending a falling alpha reads as dimming.
  sparks->colorOverLifetime(Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f, 0.4f, 0.1f), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}));
  return root;
}

// Bright steel sparks where a blocked blow meets the blade, with a short white flash.
engine::GameObject* BuildSparks(engine::Engine& engine, const TemplateSprites& sprites) {
  engine::GameObject* root = engine.CreateTemplate(kSparksName);
  ParticleSystem* ps = AddOneShot(root, 0.05f, true);
  ps->shape = engine::ParticleShape::Circle;
  ps->shapeRadius = 0.04f;
  ps->bursts = {{0.0f, 34, 1, 0.01f}};
  ps->startLifetime = MinMaxFloat(0.15f, 0.4f);
  ps->startSpeed = MinMaxFloat(3.0f, 7.0f);
  ps->startSize = MinMaxFloat(0.07f, 0.15f);
  ps->startColor = MinMaxColor(glm::vec4(1.0f, 0.97f, 0.8f, 1.0f), glm::vec4(1.0f, 0.75f, 0.3f, 1.0f));
  ps->gravityModifier = 0.7f;
  ps->sprite = sprites.Get(kSparkSprite);
  ps->blend = engine::BlendMode::Additive;
  ps->sortingOrder = kSparkSortingOrder;
  ps->colorOverLifetime(Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f, 0.55f, 0.15f), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}));

  // The flash lives 0.12 seconds and the shortest spark 0.15, so the root is still there when the
  // flash ends.
  AddFlash(engine, root, sprites, 0.12f, 0.65f, glm::vec4(1.0f), 0.2f);
  return root;
}

// A white-hot pop where a blow lands on a body: a quick flash and a spray of short streaks, lighter
// than a clash's sparks so the two read apart.
engine::GameObject* BuildImpact(engine::Engine& engine, const TemplateSprites& sprites) {
  engine::GameObject* root = engine.CreateTemplate(kImpactName);
  ParticleSystem* ps = AddOneShot(root, 0.05f, true);
  ps->shape = engine::ParticleShape::Circle;
  ps->shapeRadius = 0.06f;
  ps->bursts = {{0.0f, 14, 1, 0.01f}};
  ps->startLifetime = MinMaxFloat(0.08f, 0.2f);
  ps->startSpeed = MinMaxFloat(2.5f, 5.5f);
  ps->startSize = MinMaxFloat(0.06f, 0.12f);
  ps->startColor = MinMaxColor(glm::vec4(1.0f), glm::vec4(1.0f, 0.9f, 0.75f, 1.0f));
  ps->gravityModifier = 0.3f;
  ps->sprite = sprites.Get(kSparkSprite);
  ps->blend = engine::BlendMode::Additive;
  ps->sortingOrder = kSparkSortingOrder;
  ps->colorOverLifetime(FadeOut(0.3f));

  // Larger than the clash's flash (0.9 against 0.65) but slightly transparent, and it begins to
  // fade after 0.01 of its 0.1 seconds.
  AddFlash(engine, root, sprites, 0.1f, 0.9f, glm::vec4(1.0f, 0.95f, 0.9f, 0.85f), 0.1f);
  return root;
}

// Splits the coin over several objects because each needs its own layer or motion: the root is the
// solid body, one child is the pickup trigger, and two more hold the face and its glint.
engine::GameObject* BuildCoin(engine::Engine& engine, const TemplateSprites& sprites) {
  engine::GameObject* root = engine.CreateTemplate(kCoinName);
  root->layer(vocabulary::layers::kCoin);
  auto* body = root->AddComponent<engine::Rigidbody2D>();
  body->mass(0.1f);
  // Keeps the coin upright as it lands, so the face and the off-centre glint do not roll with the
  // body.
  body->freezeRotation(true);
  body->drag(0.5f);
  auto* solid = root->AddComponent<engine::CircleCollider2D>();
  solid->radius(kCoinBodyRadius);
  solid->sharedMaterial({0.8f, 0.25f});

  engine::GameObject* pickup = engine.CreateObject(kCoinPickupName, root->transform());
  // The trigger needs an object of its own: a layer belongs to the whole object, and the root's
  // coin layer ignores the fighter, so a trigger there would not meet him.
  pickup->layer(kCoinPickupLayer);
  auto* trigger = pickup->AddComponent<engine::CircleCollider2D>();
  trigger->radius(kCoinPickupRadius);
  trigger->isTrigger(true);
  pickup->AddComponent<CoinBehaviour>();

  engine::GameObject* face = engine.CreateObject("Face", root->transform());
  auto* renderer = face->AddComponent<engine::SpriteRenderer>();
  renderer->sprite(sprites.Get(kCoinSprite));
  renderer->sortingOrder(kCoinSortingOrder);
  engine::GameObject* glint = engine.CreateObject("Glint", root->transform());
  glint->transform()->localPosition({-0.06f, 0.07f, 0.0f});
  auto* glintRenderer = glint->AddComponent<engine::SpriteRenderer>();
  glintRenderer->sprite(sprites.Get(kSparkSprite));
  // Alpha zero hides the glint at first; CoinSpin receives the object below.
  glintRenderer->color({1.0f, 0.97f, 0.8f, 0.0f});
  glintRenderer->blend(engine::BlendMode::Additive);
  glintRenderer->sortingOrder(kCoinSortingOrder + 1);
  face->AddComponent<CoinSpin>()->glint = glint;
  return root;
}

// Variants count from 0 but the object names from 1: variant 0 draws "stain 0" and is called
// "BloodStain1".
engine::GameObject* BuildStain(engine::Engine& engine, const TemplateSprites& sprites, int variant) {
  engine::GameObject* root = engine.CreateTemplate("BloodStain" + std::to_string(variant + 1));
  auto* renderer = root->AddComponent<engine::SpriteRenderer>();
  renderer->sprite(sprites.Get(StainSpriteName(variant)));
  renderer->sortingOrder(kStainSortingOrder);
  root->AddComponent<SpriteFade>();
  return root;
}

}  // namespace

EffectTemplates BuildEffectTemplates(engine::Engine& engine) {
  TemplateSprites sprites;
  sprites.Add(kDotSprite, PaintSoftDot(32), glm::vec2(0.5f), 100.0f);
  sprites.Add(kSparkSprite, PaintSpark(64), glm::vec2(0.5f), 200.0f);
  sprites.Add(kSmokeSprite, PaintSmokePuff(96), glm::vec2(0.5f), 100.0f);
  sprites.Add(kDropSprite, PaintBloodDrop(32), glm::vec2(0.5f), 100.0f);
  // At 256 pixels per unit the 96 pixel picture is 0.375 units across, a little more than the 0.26
  // of the solid body.
  sprites.Add(kCoinSprite, PaintCoin(kCoinPixels), glm::vec2(0.5f), kEffectPixelsPerUnit);
  // The stain's pivot sits a little above its middle, so the pool spreads around the feet.
  for (int i = 0; i < kBloodStainCount; ++i)
    sprites.Add(StainSpriteName(i), PaintBloodStain(i), glm::vec2(0.5f, 0.55f), kEffectPixelsPerUnit);
  // The height fixes the scale: 12 pixels over 0.09 units is about 133.3 per unit, so the 0.8 unit
  // width becomes 106.7 and rounds to 107 pixels. The pivot on the left edge makes x scaling
  // shorten the bar from the right.
  const float barPixelsPerUnit = float(kHealthBarPixelsHigh) / kHealthBarHeight;
  sprites.Add(kHealthBarSprite, PaintRoundedBar(int(std::lround(kHealthBarWidth * barPixelsPerUnit)), kHealthBarPixelsHigh),
              glm::vec2(0.0f, 0.5f), barPixelsPerUnit);
  // Comes after the last Add and before the first builder, so the builders take their sprites from
  // a finished set.
  sprites.Upload(engine, "Effects");

  // Coins pass through the fighter, enemies and each other, so a pile of them blocks nobody. The
  // pickup trigger is on the default layer and is untouched by these switches.
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(engine);
  physics.IgnoreLayerCollision(vocabulary::layers::kCoin, vocabulary::layers::kFighter);
  physics.IgnoreLayerCollision(vocabulary::layers::kCoin, vocabulary::layers::kEnemy);
  physics.IgnoreLayerCollision(vocabulary::layers::kCoin, vocabulary::layers::kCoin);

  EffectTemplates out;
  out.coin = BuildCoin(engine, sprites);
  out.bloodSpray = BuildBloodSpray(engine, sprites);
  out.bloodBurst = BuildBloodBurst(engine, sprites);
  out.deathBurst = BuildDeathBurst(engine, sprites);
  for (int i = 0; i < kBloodStainCount; ++i) out.bloodStains[std::size_t(i)] = BuildStain(engine, sprites, i);
  out.sparks = BuildSparks(engine, sprites);
  out.impact = BuildImpact(engine, sprites);
  out.healthBar = sprites.Get(kHealthBarSprite);
  return out;
}

}  // namespace content::templates

/*
 * Turns the weapon table into ready templates in two passes: the first registers all pictures and
 * uploads them, the second builds an object tree per weapon from the resulting sprites. Each tree
 * has the weapon picture, properties and attack data on its root, with combat effects and armory
 * effects under two separate children that WeaponEffectsManager is given. Picture names made from
 * the object name link the two passes, so both must use the same naming helpers.
 */
#include "content/templates/weapon_templates.h"

#include <algorithm>

#include "armory/weapon_effects_manager.h"
#include "armory/weapon_properties.h"
#include "combat/attack_system.h"
#include "content/data/weapon_painter.h"
#include "content/templates/effect_art.h"
#include "content/templates/template_sprites.h"
#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace content::templates {
namespace {

using vocabulary::Rarity;
using content::data::WeaponDef;

constexpr const char* kGlowSprite = "blade_glow";
constexpr const char* kTrailSprite = "trail_dot";
constexpr const char* kSparkleSprite = "sparkle";
constexpr int kGlowWidth = 64;
constexpr int kGlowHeight = 256;
// The glow picture spans 0.25 x 1 world units before scaling.
constexpr float kGlowPixelsPerUnit = 256.0f;
constexpr int kIconSize = 256;

// The prefixes keep a weapon's picture and its icon apart, since both live in one TemplateSprites
// where names must be unique.
std::string WeaponSpriteName(const WeaponDef& def) { return "weapon " + def.objectName; }
std::string IconSpriteName(const WeaponDef& def) { return "icon " + def.objectName; }

glm::vec4 ToVec4(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Middle of the blade in the weapon's local space (the grip at the origin, the blade up +y).
glm::vec3 BladeCentre(const WeaponDef& def) {
  // Goes up half the grip, a gap of 0.03 and half the blade: a grip of 0.2 and a blade of 1.0 give
  // y = 0.1 + 0.03 + 0.5 = 0.63.
  return {0.0f, 0.5f * def.blade.gripLength + 0.03f + 0.5f * def.blade.length, 0.0f};
}

// Richer rarities shine brighter in the menus and leave a sparkle around the blade.
float ArmoryGlowBoost(Rarity rarity) { return 1.0f + 0.25f * float(int(rarity)); }
// A rate of zero tells AddSparkle to create nothing, which is the case for rarities other than the
// two named here.
float SparklesPerSecond(Rarity rarity) {
  switch (rarity) {
    case Rarity::Epic: return 6.0f;
    case Rarity::Legendary: return 14.0f;
    default: return 0.0f;
  }
}

// Lays the shared glow picture over the blade, stretched to its size and tinted with the weapon's
// glow colour. The object is returned so that the caller can tag it.
engine::GameObject* AddGlow(engine::Engine& engine, engine::Transform* parent, const char* name,
                            const WeaponDef& def, const TemplateSprites& sprites, float widthScale, float alphaScale) {
  engine::GameObject* glow = engine.CreateObject(name, parent);
  glow->transform()->localPosition(BladeCentre(def));
  // The floor of 0.18 keeps a thin blade's glow visible: a width of 0.04 would give only 0.14,
  // while 0.1 gives 0.35. The width scale applies after the floor.
  const float across = std::max(0.18f, def.blade.width * 3.5f) * widthScale;
  // The glow overshoots the blade equally at both ends: at width scale 1, a blade of 1.0 gets
  // 1.15, or 0.075 past each end.
  const float along = def.blade.length * (1.0f + 0.15f * widthScale);
  // Dividing by the picture's unscaled size turns the wanted size into a scale, so 0.35 across
  // becomes 0.35 / 0.25 = 1.4.
  glow->transform()->localScale({across / (float(kGlowWidth) / kGlowPixelsPerUnit),
                                 along / (float(kGlowHeight) / kGlowPixelsPerUnit), 1.0f});
  auto* renderer = glow->AddComponent<engine::SpriteRenderer>();
  renderer->sprite(sprites.Get(kGlowSprite));
  glm::vec4 color = ToVec4(def.colors.glow);
  // The armory boost can push the product above 1, so it is limited to full opacity.
  color.a = std::clamp(color.a * alphaScale, 0.0f, 1.0f);
  renderer->color(color);
  renderer->blend(engine::BlendMode::Additive);
  renderer->sortingOrder(kWeaponGlowSortingOrder);
  return glow;
}

// Thin streaks left in the world behind the moving blade; switched on while the holder attacks.
void AddTrail(engine::Engine& engine, engine::Transform* parent, const WeaponDef& def, const TemplateSprites& sprites) {
  engine::GameObject* trail = engine.CreateObject("SwordTrail", parent);
  trail->tag(vocabulary::tags::kSwordTrail);
  trail->transform()->localPosition(BladeCentre(def));
  // The circle is squeezed across the blade, so particles leave from along its length.
  trail->transform()->localScale({0.12f, 1.0f, 1.0f});
  auto* ps = trail->AddComponent<engine::ParticleSystem>();
  ps->looping = true;
  ps->duration = 1.0f;
  ps->playOnAwake = true;
  // Broad and lasting enough that a swing reads as one arc of light at the fighters' size.
  ps->startLifetime = engine::MinMaxFloat(0.16f, 0.25f);
  ps->startSpeed = engine::MinMaxFloat(0.0f, 0.05f);
  ps->startSize = engine::MinMaxFloat(0.1f, 0.16f);
  // The colour lives in the gradient, where the dash effect takes the equipped weapon's from.
  ps->startColor = engine::MinMaxColor(glm::vec4(1.0f));
  // In world space the particles stay where they were emitted; in local space they would swing
  // along with the blade and draw no arc.
  ps->simulationSpace = engine::SimulationSpace::World;
  // Dense enough that a swing leaves a continuous streak rather than dots.
  ps->rateOverTime = 1500.0f;
  // Enough for the rate above: 1500 per second living at most 0.25 s makes about 375 alive at
  // once. Raising the rate or lifetime needs a higher cap, or the streak gets gaps.
  ps->maxParticles = 400;
  ps->shape = engine::ParticleShape::Circle;
  // Half the blade's length around its middle, so the emission reaches from one end of the blade
  // to the other.
  ps->shapeRadius = 0.5f * def.blade.length;
  ps->sprite = sprites.Get(kTrailSprite);
  ps->blend = engine::BlendMode::Additive;
  ps->sortingOrder = kWeaponTrailSortingOrder;
  const glm::vec4 color = ToVec4(def.colors.trail);
  // Over a particle's life the colour darkens to 80 percent, while alpha drops to 60 percent at
  // the halfway point and to nothing at the end.
  ps->colorOverLifetime(engine::Gradient({{glm::vec3(color), 0.0f}, {glm::vec3(color) * 0.8f, 1.0f}},
                                         {{color.a, 0.0f}, {color.a * 0.6f, 0.5f}, {0.0f, 1.0f}}));
  trail->SetActive(false);
}

void AddSparkle(engine::Engine& engine, engine::Transform* parent, const WeaponDef& def, const TemplateSprites& sprites) {
  const float rate = SparklesPerSecond(def.rarity);
  // Leaves before any object is made, so a plain weapon's armory effects hold just the glow.
  if (rate <= 0.0f) return;
  engine::GameObject* sparkle = engine.CreateObject("ArmorySparkle", parent);
  sparkle->transform()->localPosition(BladeCentre(def));
  sparkle->transform()->localScale({0.25f, 1.0f, 1.0f});
  auto* ps = sparkle->AddComponent<engine::ParticleSystem>();
  ps->startLifetime = engine::MinMaxFloat(0.6f, 1.1f);
  ps->startSpeed = engine::MinMaxFloat(0.05f, 0.2f);
  ps->startSize = engine::MinMaxFloat(0.06f, 0.14f);
  glm::vec4 color = ToVec4(def.colors.glow);
  // The glow colour's own alpha is dropped, leaving the fade to the gradient below. Particles then
  // start at colours between this one and white.
  color.a = 1.0f;
  ps->startColor = engine::MinMaxColor(color, glm::vec4(1.0f));
  // Unlike the trail, the sparkles move with the weapon when a menu turns or shifts it.
  ps->simulationSpace = engine::SimulationSpace::Local;
  ps->rateOverTime = rate;
  ps->shape = engine::ParticleShape::Circle;
  ps->shapeRadius = 0.5f * def.blade.length;
  ps->sprite = sprites.Get(kSparkleSprite);
  ps->blend = engine::BlendMode::Additive;
  // One step above the blade, so the sparkles show in front of it while the glow lies behind.
  ps->sortingOrder = kWeaponSortingOrder + 1;
  // Alpha rises from 0 to full at 30 percent of the life and falls back to 0, so sparkles neither
  // pop in nor vanish abruptly.
  ps->colorOverLifetime(engine::Gradient({}, {{0.0f, 0.0f}, {1.0f, 0.3f}, {0.0f, 1.0f}}));
}

// Copies the table's description onto the component. The icon is looked up by name, so the sprites
// must already be uploaded.
void FillProperties(WeaponProperties& p, const WeaponDef& def, const TemplateSprites& sprites) {
  p.nameOfWeapon = def.nameOfWeapon;
  p.nameOfWeaponRUS = def.nameOfWeaponRUS;
  p.typeOfWeapon = def.typeOfWeapon;
  p.Icon = sprites.Get(IconSpriteName(def));
  p.equipPosition = def.equipPosition;
  p.equipRotation = def.equipRotation;
  p.equipCharacterScale = def.equipCharacterScale;
  p.speed = def.speed;
  p.price = def.price;
  p.isPurchased = def.isPurchased;
}

// Assembles one weapon's tree. The effect groups are built before the manager component, which
// needs references to both of them.
engine::GameObject* BuildOne(engine::Engine& engine, const WeaponDef& def, const content::data::ComboTableDef& combos,
                             const TemplateSprites& sprites) {
  engine::GameObject* root = engine.CreateTemplate(def.objectName);
  auto* renderer = root->AddComponent<engine::SpriteRenderer>();
  renderer->sprite(sprites.Get(WeaponSpriteName(def)));
  renderer->sortingOrder(kWeaponSortingOrder);

  FillProperties(*root->AddComponent<WeaponProperties>(), def, sprites);

  auto* attack = root->AddComponent<AttackSystem>();
  attack->allCombos = ToAttackCharacteristics(combos);
  attack->attackRangeX = combos.attackRangeX;
  attack->attackRangeY = combos.attackRangeY;
  // The field takes a mask of layers, so the layer number is turned into its bit first.
  attack->whatIsEnemies = engine::LayerBit(vocabulary::layers::kEnemy);

  engine::GameObject* gameplay = engine.CreateObject(kGameplayEffectsName, root->transform());
  AddTrail(engine, gameplay->transform(), def, sprites);
  AddGlow(engine, gameplay->transform(), "SwordGlow", def, sprites, 1.0f, 1.0f)->tag(vocabulary::tags::kSwordGlow);

  engine::GameObject* armory = engine.CreateObject(kArmoryEffectsName, root->transform());
  // The same glow, 1.3 times as wide and with its alpha raised by a quarter for each step of
  // rarity.
  AddGlow(engine, armory->transform(), "ArmoryGlow", def, sprites, 1.3f, ArmoryGlowBoost(def.rarity));
  AddSparkle(engine, armory->transform(), def, sprites);
  // The template starts in its combat state, with the gameplay group active and the armory group
  // off.
  armory->SetActive(false);

  auto* effects = root->AddComponent<WeaponEffectsManager>();
  effects->gameplayEffects = gameplay;
  effects->armoryEffects = armory;
  return root;
}

}  // namespace

// An entry whose reference is empty counts as missing too, and gets the same warning.
engine::GameObject* WeaponTemplates::Find(std::string_view objectName) const {
  const auto found = byName.find(objectName);
  if (found != byName.end() && found->second) return found->second.get();
  engine::DefaultLog().Warning("No weapon template named " + std::string(objectName));
  return nullptr;
}

// Copies field by field and keeps the order, so a step's position in the result matches its
// position in the table.
std::vector<AttackCharacteristics> ToAttackCharacteristics(const content::data::ComboTableDef& table) {
  std::vector<AttackCharacteristics> steps;
  steps.reserve(table.allCombos.size());
  for (const content::data::ComboStepDef& s : table.allCombos) {
    AttackCharacteristics a;
    a.nameOfTheCombo = s.nameOfTheCombo;
    a.attackSwipe = s.attackSwipe;
    a.animTriger = s.animTriger;
    a.comboMaxTime = s.comboMaxTime;
    a.durationOfTheAttack = s.durationOfTheAttack;
    a.stepForceX = s.stepForceX;
    a.stepForceY = s.stepForceY;
    a.knockBackForce = s.knockBackForce;
    a.damage = s.damage;
    a.finalAttack = s.finalAttack;
    a.comboIndex = s.comboIndex;
    a.attackIndex = s.attackIndex;
    steps.push_back(std::move(a));
  }
  return steps;
}

// The order matters: BuildOne asks for sprites by name, and they exist only once Upload has run.
WeaponTemplates BuildWeaponTemplates(engine::Engine& engine, const content::data::GameTables& tables) {
  TemplateSprites sprites;
  sprites.Add(kGlowSprite, PaintBladeGlow(kGlowWidth, kGlowHeight), glm::vec2(0.5f), kGlowPixelsPerUnit);
  sprites.Add(kTrailSprite, PaintSoftDot(32), glm::vec2(0.5f), 100.0f);
  sprites.Add(kSparkleSprite, PaintSpark(32), glm::vec2(0.5f), 100.0f);
  // Only the equipped weapon is drawn in an arena, and the icons only in the armory.
  for (const WeaponDef& def : tables.weapons.weapons) {
    // The layout gives size, pivot and scale without painting, which is all a deferred picture
    // needs up front.
    const content::data::WeaponPicture layout = content::data::LayoutWeapon(def);
    // The painter captures its own copy of the definition, because it may run long after this
    // function has returned, when a reference to the table entry might no longer be valid.
    sprites.AddDeferred(WeaponSpriteName(def), layout.width, layout.height, layout.pivot, layout.pixelsPerUnit,
                        [def] { return content::data::PaintWeapon(def).image; });
    sprites.AddDeferred(IconSpriteName(def), kIconSize, kIconSize, glm::vec2(0.5f), 100.0f,
                        [def] { return content::data::PaintWeaponIcon(def, kIconSize); });
  }
  sprites.Upload(engine, "Weapons");

  WeaponTemplates out;
  for (const WeaponDef& def : tables.weapons.weapons) {
    // The combo table is chosen by weapon type, so weapons of one type get the same attack steps
    // whatever their rarity.
    engine::GameObject* root = BuildOne(engine, def, tables.combos.For(def.typeOfWeapon), sprites);
    out.all.emplace_back(root);
    // Both containers refer to the same object. If two entries shared an object name, the later
    // one would replace the earlier here, while the ordered list would keep both.
    out.byName[def.objectName] = engine::Ref<engine::GameObject>(root);
  }
  return out;
}

}  // namespace content::templates

/*
 * Builds the fighter's template and the three enemy templates as trees of objects. Both builders
 * follow the same path: a tagged and layered root with its body and main behaviours, then marker
 * points and the jointed rig. What hangs on the rig comes last, because the animator, the hit
 * feedback and the weapon hands attach to joints that BuildFighterRig returns. The fighter's
 * numbers are written here, while most of an enemy's come from the kinds table. The weapon and
 * effect templates passed in are stored by pointer, so they have to be built beforehand.
 */
#include "content/game/fighter_templates.h"

#include <string>

#include "armory/dash_particles_color_control.h"
#include "armory/equip.h"
#include "combat/animation_events_handler.h"
#include "combat/character_manager.h"
#include "combat/jump_correction.h"
#include "combat/player.h"
#include "combat/swipe.h"
#include "content/fighters/enemy_controller.h"
#include "content/fighters/fighter_rig.h"
#include "content/fighters/player_controller.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_animation_events_handler.h"
#include "enemies/enemy_equip.h"
#include "engine/animation/animator.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "content/templates/effect_art.h"
#include "content/templates/enemy_health_bar.h"
#include "content/templates/hit_feedback.h"
#include "content/templates/hit_vibration.h"
#include "vocabulary/layers.h"
#include "content/templates/template_sprites.h"
#include "vocabulary/names.h"

namespace content::game {

namespace {

// The fighter's weight scales every push it takes or makes: a dash (its force over 0.22 s) then
// covers about three units, a combo step's push a few tenths and a jumping finisher's hop about
// half a unit, however long the step force runs while it is in the air.
constexpr float kFighterMass = 3.0f;
// Enemies are lighter than the fighter, so a blow throws them back about a unit (the heavy
// swordsman, heavier, less); the heavy sword's finisher stays within a few units.
constexpr float kEnemyMass = 2.0f;
// The same as the fighter's mass. One and the same impulse gives a heavy swordsman two thirds of
// the speed it gives the lighter kinds (2 / 3).
constexpr float kHeavyEnemyMass = 3.0f;
// In spite of the names, height and width size the collider of the enemies too, and the enemies'
// health bar takes its height from here. Changing them for the fighter changes all four templates.
constexpr float kFighterHeight = 1.75f;
constexpr float kFighterWidth = 0.55f;

// Enemies slow down quickly once a blow has thrown them back: their pursuit does not steer them
// while they are stunned.
constexpr float kEnemyDrag = 8.0f;

// Gives a root its physics: a body that cannot topple over when pushed, and one box collider. The
// body is returned so that a caller can go on setting it, as the enemies do with their drag.
engine::Rigidbody2D* AddBody(engine::GameObject* root, float mass) {
  auto* body = root->AddComponent<engine::Rigidbody2D>();
  body->mass(mass);
  body->freezeRotation(true);
  auto* collider = root->AddComponent<engine::BoxCollider2D>();
  collider->size({kFighterWidth, kFighterHeight});
  // A box is centred on its offset, so lifting it by half its height (0.875) makes it reach from 0
  // to 1.75. The root's origin is therefore at the feet, and the heights of the child points are
  // measured from the ground.
  collider->offset({0.0f, kFighterHeight * 0.5f});
  return body;
}

// The position is local to the parent, so a marker or a bar piece keeps its place on the body
// wherever a copy of the template stands.
engine::GameObject* Child(engine::Engine& engine, const char* name, engine::GameObject* parent, glm::vec3 at) {
  engine::GameObject* child = engine.CreateObject(name, parent->transform());
  child->transform()->localPosition(at);
  return child;
}

// Streaks left behind while dashing; the dash animation switches them on and off.
engine::GameObject* BuildDashParticles(engine::Engine& engine, engine::GameObject* root) {
  templates::TemplateSprites sprites;
  sprites.Add("DashStreak", templates::PaintSoftDot(32), {0.5f, 0.5f}, 100.0f);
  sprites.Upload(engine, "Fighter");
  engine::GameObject* dash = Child(engine, "DashParticles", root, {-0.3f, 0.9f, 0.0f});
  auto* particles = dash->AddComponent<engine::ParticleSystem>();
  particles->sprite = sprites.Get("DashStreak");
  particles->looping = true;
  // At 90 a second and lifetimes of 0.15 to 0.3 s, about 20 streaks are alive at a time (90 *
  // 0.225) while the effect runs.
  particles->rateOverTime = 90.0f;
  particles->startLifetime = engine::MinMaxFloat(0.15f, 0.3f);
  particles->startSpeed = engine::MinMaxFloat(0.2f, 0.8f);
  particles->startSize = engine::MinMaxFloat(0.25f, 0.5f);
  particles->shape = engine::ParticleShape::Circle;
  particles->shapeRadius = 0.45f;
  // World space leaves each streak where it was emitted. In local space the streaks would move
  // along with the fighter and no trail would form.
  particles->simulationSpace = engine::SimulationSpace::World;
  particles->blend = engine::BlendMode::Additive;
  particles->sortingOrder = 39;
  // Opacity falls from 0.7 to 0 over a streak's life, so it fades out instead of vanishing at full
  // strength.
  particles->colorOverLifetime(engine::Gradient({{glm::vec3(0.6f, 0.8f, 1.0f), 0.0f}, {glm::vec3(0.2f, 0.4f, 0.9f), 1.0f}},
                                                {{0.7f, 0.0f}, {0.0f, 1.0f}}));
  // Created after the rig, whose hand holds the weapon by then: the streaks take its trail's colours.
  dash->AddComponent<DashParticlesColorControl>();
  return dash;
}

// Shared by the fighter and the enemies. It keeps the rig's body and the impact point, so call it
// after both exist.
void AddHitFeedback(engine::GameObject* root, const fighters::FighterRig& rig, const templates::EffectTemplates& effects,
                    engine::Transform* impactAt) {
  auto* feedback = root->AddComponent<HitFeedback>();
  feedback->figure = rig.body->transform();
  feedback->impact = effects.impact;
  feedback->impactPosition = impactAt;
  feedback->collapsesOnDeath = true;
  root->AddComponent<HitVibration>();
}

// The bar's back is a little larger than its fill, dark and see-through; the trail is pale.
void AddHealthBar(engine::Engine& engine, engine::GameObject* root, const templates::EffectTemplates& effects) {
  using templates::kHealthBarWidth;
  // Measured from the feet: 1.75 + 0.4 puts the bar 2.15 units above the root's origin.
  constexpr float kAboveHead = kFighterHeight + 0.4f;
  constexpr float kRim = 0.025f;
  engine::GameObject* bar = Child(engine, "HealthBar", root, {0.0f, kAboveHead, 0.0f});
  // Pieces are laid out from the bar's left end, half a width left of its middle, and inset shifts
  // that start. A shorter x scale then pulls in the right end while the left one stays put.
  const auto piece = [&](const char* name, float inset, glm::vec2 scale, glm::vec4 colour, int order) {
    engine::GameObject* object = Child(engine, name, bar, {-0.5f * kHealthBarWidth + inset, 0.0f, 0.0f});
    object->transform()->localScale({scale.x, scale.y, 1.0f});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite(effects.healthBar);
    renderer->color(colour);
    renderer->sortingOrder(order);
    return object->transform();
  };
  // Widens the back by one rim at each end. For a bar 1 unit wide the scale is 1.05, and starting
  // 0.025 further left leaves 0.025 showing on both sides.
  const float backScale = (kHealthBarWidth + 2.0f * kRim) / kHealthBarWidth;
  piece("Back", -kRim, {backScale, 1.0f + 2.0f * kRim / templates::kHealthBarHeight}, {0.05f, 0.04f, 0.04f, 0.7f},
        templates::kHealthBarSortingOrder);
  // The trail has the fill's place and size but lies one sorting step below it, so it shows just
  // where the fill has become shorter.
  engine::Transform* trail =
      piece("Trail", 0.0f, {1.0f, 1.0f}, {1.0f, 0.86f, 0.62f, 0.9f}, templates::kHealthBarSortingOrder + 1);
  engine::Transform* fill =
      piece("Fill", 0.0f, {1.0f, 1.0f}, {0.86f, 0.16f, 0.12f, 1.0f}, templates::kHealthBarSortingOrder + 2);
  auto* health = root->AddComponent<EnemyHealthBar>();
  health->bar = bar;
  health->fill = fill;
  health->trail = trail;
}

}  // namespace

// The root's behaviours come first, then the rig, then what needs the rig's joints. The tag and
// layer set here are relied on elsewhere: the enemies' whatIsPlayer mask is made from the same
// layer.
engine::GameObject* BuildFighterTemplate(engine::Engine& engine, engine::GameObject* startWeapon,
                                         const templates::EffectTemplates& effects) {
  engine::GameObject* root = engine.CreateTemplate("Fighter");
  root->tag(vocabulary::tags::kCharacter);
  root->layer(vocabulary::layers::kFighter);
  AddBody(root, kFighterMass);
  auto* character = root->AddComponent<CharacterManager>();
  character->dashCooldown = 0.8f;
  character->speedX = 4.0f;
  auto* jump = root->AddComponent<JumpCorrection>();
  jump->fallMultiplier = 2.5f;
  // Plain gravity on the way up keeps the jumping finishers' hop visible at the fighter's weight.
  jump->riseMultiplier = 1.0f;
  jump->characterManager = character;
  auto* player = root->AddComponent<Player>();
  player->damageBloodParticles = effects.bloodSpray;
  player->bloodBurstParticles = effects.bloodBurst;
  player->sparksParticles = effects.sparks;
  root->AddComponent<Swipe>();

  const fighters::FighterRig rig = fighters::BuildFighterRig(engine, root, fighters::PlayerRigStyle());
  rig.body->AddComponent<engine::Animator>(fighters::MakePlayerController());
  auto* events = rig.body->AddComponent<AnimationEventsHandler>();

  // The point stands 0.9 in front of the root, about 0.6 beyond the collider's edge (0.275). No
  // field receives it here, unlike the enemies' attackPos, so the tag is the one link to it.
  engine::GameObject* attackPos = Child(engine, "AttackPos", root, {0.9f, 1.0f, 0.0f});
  attackPos->tag(vocabulary::tags::kAttackPos);
  // At 1.15 of 1.75 units this is about chest height. The same point serves the blood effects and,
  // further down, the hit feedback.
  engine::GameObject* bloodPos = Child(engine, "BloodPosition", root, {0.0f, 1.15f, 0.0f});
  player->damageBloodParticlesPosition = bloodPos->transform();
  events->DashParticles = BuildDashParticles(engine, root);
  AddHitFeedback(root, rig, effects, bloodPos->transform());

  // The tutorial searches the template's children for this Equip and sets handStartWeapon on it
  // before the fighter is copied, so it has to stay somewhere below the root.
  auto* equip = rig.rightHand->AddComponent<Equip>();
  equip->leftHand = rig.leftHand->transform();
  equip->startWeapon = startWeapon;
  return root;
}

// Runs one loop over the kinds, so all three are put together alike and differ by name, rig style,
// mass and table numbers. WavesOf reads the result as light, heavy and daggers at 0, 1 and 2, so
// the kinds' numbers must keep that order.
std::array<engine::GameObject*, 3> BuildEnemyTemplates(engine::Engine& engine, const data::EnemyKindTable& kinds,
                                                       const templates::EnemyWeaponTemplates& weapons,
                                                       const templates::EffectTemplates& effects) {
  struct Kind {
    const char* name;
    TypeOfEnemy type;
    fighters::RigStyle style;
  };
  const Kind list[] = {{"LightSwordsman", TypeOfEnemy::lightSwordsman, fighters::LightSwordsmanRigStyle()},
                       {"HeavySwordsman", TypeOfEnemy::heavySwordsman, fighters::HeavySwordsmanRigStyle()},
                       {"DaggersEnemy", TypeOfEnemy::daggersEnemy, fighters::DaggersEnemyRigStyle()}};
  std::array<engine::GameObject*, 3> made{};
  for (const Kind& kind : list) {
    // The table supplies speeds, health, damage, cooldown and reach. Mass, drag and looks are set
    // in this code.
    const data::EnemyKindDef& def = kinds.For(kind.type);
    engine::GameObject* root = engine.CreateTemplate(kind.name);
    root->tag(vocabulary::tags::kEnemy);
    root->layer(vocabulary::layers::kEnemy);
    AddBody(root, kind.type == TypeOfEnemy::heavySwordsman ? kHeavyEnemyMass : kEnemyMass)->drag(kEnemyDrag);
    auto* enemy = root->AddComponent<Enemy>();
    enemy->typeOfEnemy = kind.type;
    enemy->stats.minSpeed = def.minSpeed;
    enemy->stats.maxSpeed = def.maxSpeed;
    enemy->stats.maxHealth = def.maxHealth;
    enemy->stats.unblockableAttacks = def.unblockableAttacks;
    enemy->damage = def.damage;
    enemy->AttackCooldownTime = def.AttackCooldownTime;
    enemy->attackRangeX = def.attackRangeX;
    enemy->attackRangeY = def.attackRangeY;
    // A mask with the bit of the layer that BuildFighterTemplate puts on the fighter's root. The
    // two must change together.
    enemy->whatIsPlayer = engine::LayerBit(vocabulary::layers::kFighter);
    enemy->damageBloodParticles = effects.bloodSpray;
    enemy->deathParticles = effects.deathBurst;
    enemy->bloodBurstParticles = effects.bloodBurst;
    // The count comes from the enemy's own array, so the effects must hold at least as many
    // stains.
    for (size_t i = 0; i < enemy->bloodStains.size(); ++i) enemy->bloodStains[i] = effects.bloodStains[i];
    enemy->Coin = effects.coin;
    root->AddComponent<EnemyAI>();

    engine::GameObject* attackPos = Child(engine, "AttackPos", root, {def.attackPosOffset.x, def.attackPosOffset.y, 0.0f});
    enemy->attackPos = attackPos->transform();
    // Has to be set before AddHitFeedback below, which reads the same point back for its impact
    // position.
    enemy->damageBloodParticlesPosition = Child(engine, "BloodPosition", root, {0.0f, 1.15f, 0.0f})->transform();

    const fighters::FighterRig rig = fighters::BuildFighterRig(engine, root, kind.style);
    AddHitFeedback(root, rig, effects, enemy->damageBloodParticlesPosition.get());
    AddHealthBar(engine, root, effects);
    rig.body->AddComponent<engine::Animator>(fighters::MakeEnemyController());
    rig.body->AddComponent<EnemyAnimationEventsHandler>();
    // Each kind is handed all three weapons. The choice is not made here: EnemyEquip also gets the
    // Enemy, which carries its kind.
    auto* equip = rig.rightHand->AddComponent<EnemyEquip>();
    equip->lightSword = weapons.lightSword;
    equip->heavySword = weapons.heavySword;
    equip->daggers = weapons.daggers;
    equip->leftHand = rig.leftHand;
    equip->enemy = enemy;
    // Stored by the kind's number and not by its place in the list, so reordering the list is
    // harmless. A number above 2 would fall outside the array.
    made[size_t(kind.type)] = root;
  }
  return made;
}

}  // namespace content::game

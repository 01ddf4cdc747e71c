/*
 * Builds the weapon templates from the shipped tables and compares them with those tables, then
 * watches how copies behave in a running scene. The fixture makes a fresh world and a fresh set of
 * templates for each test. The earlier tests read the templates as they stand, without a scene.
 * The later ones instantiate a copy inside world.Build, because the scene name given there decides
 * between the combat look and the armory look, and then step the world so that the effects can
 * switch. The log is part of the checks: building, painting and attacking must leave it empty, so
 * a lookup meant to fail comes after the check for silence.
 */
#include "content/templates/weapon_templates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "armory/weapon_effects_manager.h"
#include "armory/weapon_properties.h"
#include "combat/attack_system.h"
#include "content/data/weapon_painter.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/backends/headless/test_world.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "shipped_tables.h"
#include "support/game_world.h"

namespace content::templates {
namespace {

using content::data::WeaponDef;
using testing::LogText;
using testing::ShippedTables;

// The child of `root` (at any depth, switched off or not) carrying that tag.
engine::GameObject* TaggedChild(const engine::GameObject* root, std::string_view tag) {
  // Depth first: a child is tested, then its whole subtree, before the next sibling. The root's
  // own tag is not looked at, and the root must not be null.
  for (engine::Transform* child : root->transform()->children()) {
    if (child->gameObject()->CompareTag(tag)) return child->gameObject();
    if (engine::GameObject* found = TaggedChild(child->gameObject(), tag)) return found;
  }
  // Null tells the caller that the tag is nowhere below the root, so callers assert on the result
  // before using it.
  return nullptr;
}

// Climbs from the object through its parents, so an object counts as inside itself. A null object
// gives false, which lets callers pass the result of get() without a check.
bool IsInside(const engine::GameObject* object, const engine::GameObject* root) {
  for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

// What the combat controller expects of a combo table: combos numbered 0, 1, 2 … each listed
// with attackIndex 0, 1, 2 … in order, the last step final and no other.
std::string ComboTableFault(const std::vector<AttackCharacteristics>& table) {
  // The first fault found is returned as text and an empty string means a sound table, so a failed
  // comparison with "" prints the reason.
  if (table.empty()) return "empty table";
  // The map is ordered by combo index, so the loop below meets the combos in rising order even if
  // the table lists them mixed. The pointers stay valid because the table is not changed
  // meanwhile.
  std::map<int, std::vector<const AttackCharacteristics*>> combos;
  for (const AttackCharacteristics& step : table) combos[step.comboIndex].push_back(&step);
  int expectedCombo = 0;
  for (const auto& [index, steps] : combos) {
    // With combos 0 and 2 the second pass expects 1 and finds 2, which gives "combo indices skip
    // to 2". The counter rises on each pass.
    if (index != expectedCombo++) return "combo indices skip to " + std::to_string(index);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // The steps keep their order from the table, so the position in the list must equal
      // attackIndex.
      if (steps[i]->attackIndex != int(i)) return "combo " + std::to_string(index) + " step out of order";
      // In a combo of three steps the right side is true for i = 2 alone. This catches both a
      // missing final mark and one set too early.
      if (steps[i]->finalAttack != (i + 1 == steps.size())) return "combo " + std::to_string(index) + " final step wrong";
      if (steps[i]->animTriger.empty()) return "combo " + std::to_string(index) + " step without trigger";
    }
  }
  return {};
}

// Gives each test its own world with the templates already built, and no scene yet.
class WeaponTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override { templates = BuildWeaponTemplates(world.engine(), ShippedTables()); }
  // Declared before the templates, so it is constructed first and destroyed last; the templates
  // are built with its engine and must not outlive it.
  GameWorld world;
  WeaponTemplates templates;
};

TEST_F(WeaponTemplatesTest, OneTemplatePerWeaponNamedAfterItWithoutALogLine) {
  const auto& weapons = ShippedTables().weapons.weapons;
  // Has to come before the lookup of an unknown name at the end of this test, which writes a line.
  EXPECT_EQ(world.log().Captured().size(), 0u) << LogText(world.log());
  // The sizes are asserted, not just expected, because the loop uses the same index in both lists.
  ASSERT_EQ(templates.all.size(), weapons.size());
  ASSERT_EQ(templates.byName.size(), weapons.size());
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    ASSERT_TRUE(templates.all[i]);
    EXPECT_TRUE(templates.all[i]->isTemplate());
    EXPECT_EQ(templates.all[i]->name(), weapons[i].objectName);
    // Two weapons sharing an objectName would fail here, since Find can return just one template
    // for a name.
    EXPECT_EQ(templates.Find(weapons[i].objectName), templates.all[i].get());
  }
  ASSERT_NE(templates.startWeapon(), nullptr);
  EXPECT_EQ(templates.startWeapon()->name(), "LightSword_Common_1");
  EXPECT_EQ(templates.startWeapon()->GetComponent<WeaponProperties>()->price, 0);
  EXPECT_TRUE(templates.startWeapon()->GetComponent<WeaponProperties>()->isPurchased);
  EXPECT_NE(engine::RenderSystem::Of(world.engine()), nullptr) << "added for the painted pages";

  // An unknown name gives null and one log line, not a crash.
  EXPECT_EQ(templates.Find("Excalibur"), nullptr);
  EXPECT_EQ(world.log().Count("No weapon template named Excalibur"), 1);
}

TEST_F(WeaponTemplatesTest, AWeaponAndItsIconArePaintedOnlyWhenFirstNeeded) {
  engine::TextureStore& textures = engine::RenderSystem::Of(world.engine())->textures();
  const auto& weapons = ShippedTables().weapons.weapons;
  // Each weapon registers two pictures, its sprite and its icon, and neither is painted by the
  // build. Ten weapons would leave 20 pending.
  EXPECT_EQ(textures.PendingCount(), 2 * weapons.size());

  const WeaponDef& def = weapons.back();
  const engine::GameObject* root = templates.Find(def.objectName);
  const engine::Sprite& sprite = *root->GetComponent<engine::SpriteRenderer>()->sprite();
  // Painted directly as the reference to compare with. This does not go through the texture store,
  // so it leaves the pending count alone.
  const content::data::PaintedWeapon painted = content::data::PaintWeapon(def);
  // Size and pivot are read before the texture is asked for, so they must be known without
  // painting the stored picture.
  EXPECT_EQ(sprite.rect.width, painted.image.Width());
  EXPECT_EQ(sprite.rect.height, painted.image.Height());
  EXPECT_EQ(sprite.pivot, painted.pivot);
  // This request is what makes the store paint the picture.
  const engine::Texture* texture = textures.GetPainted(sprite.texture);
  EXPECT_EQ(texture->rgba, painted.image.RowsBottomUp());
  // Exactly one picture less, so the icon is still waiting. The check must stand before the icon
  // is requested below.
  EXPECT_EQ(textures.PendingCount(), 2 * weapons.size() - 1);

  const engine::Sprite& icon = *root->GetComponent<WeaponProperties>()->Icon;
  EXPECT_EQ(textures.GetPainted(icon.texture)->rgba, content::data::PaintWeaponIcon(def).RowsBottomUp());
  EXPECT_EQ(world.log().Captured().size(), 0u) << LogText(world.log());
}

TEST_F(WeaponTemplatesTest, EveryTemplateCarriesItsTableEntry) {
  const auto& tables = ShippedTables();
  // The trace names the weapon in a failure message, since one test body runs over the whole
  // table.
  for (const WeaponDef& def : tables.weapons.weapons) {
    SCOPED_TRACE(def.objectName);
    engine::GameObject* root = templates.Find(def.objectName);
    ASSERT_NE(root, nullptr);

    const auto* renderer = root->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_GT(renderer->sprite()->pivot.y, 0.0f) << "the grip, not the picture's edge, is at the pivot";
    EXPECT_LT(renderer->sprite()->pivot.y, 0.5f) << "the blade rises above the grip";
    // Blade and grip at their table lengths, with a margin for the guard, pommel and glow.
    EXPECT_GT(renderer->sprite()->worldSize().y, def.blade.length + def.blade.gripLength);
    // With a blade of 1.0 and a grip of 0.3 the picture must be taller than 1.3 and shorter than
    // 1.9 world units.
    EXPECT_LT(renderer->sprite()->worldSize().y, def.blade.length + def.blade.gripLength + 0.6f);

    const auto* p = root->GetComponent<WeaponProperties>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nameOfWeapon, def.nameOfWeapon);
    EXPECT_EQ(p->nameOfWeaponRUS, def.nameOfWeaponRUS);
    // Compared as int, so the two enumerators have to agree by number.
    EXPECT_EQ(int(p->typeOfWeapon), int(def.typeOfWeapon));
    ASSERT_NE(p->Icon, nullptr);
    EXPECT_EQ(p->equipPosition, def.equipPosition);
    EXPECT_EQ(p->equipRotation, def.equipRotation);
    EXPECT_EQ(p->equipCharacterScale, def.equipCharacterScale);
    EXPECT_EQ(p->speed, def.speed);
    EXPECT_EQ(p->price, def.price);
    EXPECT_EQ(p->isPurchased, def.isPurchased);

    const auto* attack = root->GetComponent<AttackSystem>();
    ASSERT_NE(attack, nullptr);
    // The combos are looked up by weapon type, so weapons of the same type are checked against the
    // same table.
    const auto& combos = tables.combos.For(def.typeOfWeapon);
    // Stops here on a different length, because the loop below indexes both lists together.
    ASSERT_EQ(attack->allCombos.size(), combos.allCombos.size());
    EXPECT_EQ(ComboTableFault(attack->allCombos), "");
    for (std::size_t i = 0; i < combos.allCombos.size(); ++i) {
      EXPECT_EQ(attack->allCombos[i].animTriger, combos.allCombos[i].animTriger);
      EXPECT_EQ(int(attack->allCombos[i].attackSwipe), int(combos.allCombos[i].attackSwipe));
      EXPECT_EQ(attack->allCombos[i].damage, combos.allCombos[i].damage);
      EXPECT_EQ(attack->allCombos[i].comboMaxTime, combos.allCombos[i].comboMaxTime);
    }
    EXPECT_EQ(attack->attackRangeX, combos.attackRangeX);
    EXPECT_EQ(attack->attackRangeY, combos.attackRangeY);
    // The mask holds layer 9 alone, the layer on which enemy roots stand.
    EXPECT_EQ(attack->whatIsEnemies, engine::LayerBit(9));

    const auto* effects = root->GetComponent<WeaponEffectsManager>();
    ASSERT_NE(effects, nullptr);
    // Both handles must be set before the checks below follow them.
    ASSERT_TRUE(effects->gameplayEffects);
    ASSERT_TRUE(effects->armoryEffects);
    EXPECT_TRUE(IsInside(effects->gameplayEffects.get(), root));
    EXPECT_TRUE(IsInside(effects->armoryEffects.get(), root));

    // The trail is switched off in the template, so the search has to reach inactive objects too.
    engine::GameObject* trail = TaggedChild(root, "SwordTrail");
    ASSERT_NE(trail, nullptr);
    // A direct child of the gameplay effects, so switching that group off hides the trail with it.
    EXPECT_EQ(trail->transform()->parent()->gameObject(), effects->gameplayEffects.get());
    const auto* trailParticles = trail->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(trailParticles, nullptr);
    // In world space emitted particles stay where they were left while the blade moves on, which
    // draws the streak.
    EXPECT_EQ(trailParticles->simulationSpace, engine::SimulationSpace::World);
    EXPECT_TRUE(trailParticles->looping);
    EXPECT_GT(trailParticles->rateOverTime, 0.0f);
    // The trail's colour is in its gradient (the dash effect copies it), over a white start colour.
    EXPECT_EQ(trailParticles->startColor.min, glm::vec4(1.0f));
    // Sampled at 0, the start of a particle's life, where the gradient has to show the table's
    // colour.
    const glm::vec4 trailColor = trailParticles->colorOverLifetime().Evaluate(0.0f);
    EXPECT_NEAR(trailColor.r, def.colors.trail.r, 1e-5f);
    EXPECT_NEAR(trailColor.g, def.colors.trail.g, 1e-5f);
    EXPECT_NEAR(trailColor.b, def.colors.trail.b, 1e-5f);
    EXPECT_NEAR(trailColor.a, def.colors.trail.a, 1e-5f);
    EXPECT_FALSE(trail->activeSelf()) << "the trail shows only while attacking";

    engine::GameObject* glow = TaggedChild(root, "SwordGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->transform()->parent()->gameObject(), effects->gameplayEffects.get());
    const auto* glowRenderer = glow->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(glowRenderer, nullptr);
    EXPECT_NE(glowRenderer->sprite(), nullptr);
    EXPECT_EQ(glowRenderer->blend(), engine::BlendMode::Additive);
    EXPECT_FLOAT_EQ(glowRenderer->color().r, def.colors.glow.r);
    EXPECT_FLOAT_EQ(glowRenderer->color().a, def.colors.glow.a);
  }
}

TEST_F(WeaponTemplatesTest, RicherRaritiesShineMoreInTheArmory) {
  // For each rarity, the highest total emission rate found on one weapon.
  std::map<vocabulary::Rarity, float> sparkle;
  for (const WeaponDef& def : ShippedTables().weapons.weapons) {
    engine::GameObject* armory = templates.Find(def.objectName)->GetComponent<WeaponEffectsManager>()->armoryEffects.get();
    float rate = 0.0f;
    // Adds up the emitters of one weapon; true takes in those on switched-off objects.
    for (const auto* ps : armory->GetComponentsInChildren<engine::ParticleSystem>(true)) rate += ps->rateOverTime;
    // A rarity not met before starts at 0. Weapons with rates 4, 6 and 5 leave 6.
    sparkle[def.rarity] = std::max(sparkle[def.rarity], rate);
  }
  EXPECT_EQ(sparkle[vocabulary::Rarity::Common], 0.0f);
  EXPECT_LT(sparkle[vocabulary::Rarity::Rare], sparkle[vocabulary::Rarity::Epic]);
  EXPECT_LT(sparkle[vocabulary::Rarity::Epic], sparkle[vocabulary::Rarity::Legendary]);
}

// A copy made in a scene has components of its own, its effect handles point into the copy, and
// changing the copy leaves the template alone.
TEST_F(WeaponTemplatesTest, ACopyGetsItsOwnComponents) {
  engine::GameObject* original = templates.Find("Katana_Rare_1");
  ASSERT_NE(original, nullptr);
  engine::GameObject* copy = nullptr;
  // Instantiated while the scene is being built, so the copy belongs to the arena whose name
  // selects the combat look.
  world.Build([&](engine::Engine& e) { copy = e.Instantiate(original); }, "ArenaForest");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isTemplate());
  // rfind with start 0 matches at the beginning only, so the copy's name may carry a suffix.
  EXPECT_EQ(copy->name().rfind("Katana_Rare_1", 0), 0u);

  auto* copyAttack = copy->GetComponent<AttackSystem>();
  auto* originalAttack = original->GetComponent<AttackSystem>();
  ASSERT_NE(copyAttack, nullptr);
  EXPECT_NE(copyAttack, originalAttack);
  EXPECT_EQ(copyAttack->allCombos.size(), originalAttack->allCombos.size());
  EXPECT_FALSE(copyAttack->enabled()) << "no Swipe above it: the shown weapon stays idle";
  // Emptying the copy's list shows that the two do not share it. The size comparison above has to
  // come first.
  copyAttack->allCombos.clear();
  EXPECT_FALSE(originalAttack->allCombos.empty());

  auto* copyEffects = copy->GetComponent<WeaponEffectsManager>();
  ASSERT_NE(copyEffects, nullptr);
  EXPECT_TRUE(IsInside(copyEffects->gameplayEffects.get(), copy));
  EXPECT_TRUE(IsInside(copyEffects->armoryEffects.get(), copy));
  EXPECT_NE(copy->GetComponent<WeaponProperties>(), original->GetComponent<WeaponProperties>());
  EXPECT_NE(TaggedChild(copy, "SwordTrail"), TaggedChild(original, "SwordTrail"));

  // The choice of look is read after the effects manager has had frames to run.
  world.Step(2);
  // In an arena the combat look is on; without an attack state the trail stays off.
  EXPECT_TRUE(copyEffects->gameplayEffects->activeSelf());
  EXPECT_FALSE(copyEffects->armoryEffects->activeSelf());
  EXPECT_FALSE(TaggedChild(copy, "SwordTrail")->activeSelf());
  EXPECT_TRUE(TaggedChild(copy, "SwordGlow")->activeSelf());
}

// Held by a figure that plays an attack, the copy's trail is on and leaves particles in the world.
TEST_F(WeaponTemplatesTest, TheTrailStreamsWhileTheHolderAttacks) {
  auto controller = std::make_shared<engine::AnimatorController>("Attacking");
  for (const char* type : {"LightSword", "HeavySword", "Katana", "Daggers"}) controller->AddTrigger(type);
  // The sole state of the controller, with no transition out of it, so the figure is attacking for
  // the whole test.
  controller->AddState(0, engine::AnimatorState{"Slash", "Attack", nullptr, 1.0f, true});
  engine::GameObject* copy = nullptr;
  world.Build(
      [&](engine::Engine& e) {
        engine::GameObject* figure = e.CreateObject("Figure");
        figure->AddComponent<engine::Animator>(controller);
        engine::GameObject* hand = e.CreateObject("r_palm", figure->transform());
        // The weapon hangs below the hand and the hand below the figure, so the figure's animator
        // is found among the weapon's ancestors.
        copy = e.Instantiate(templates.Find("HeavySword_Epic_1"), hand->transform());
      },
      "ArenaCave");
  world.Step(6);
  engine::GameObject* trail = TaggedChild(copy, "SwordTrail");
  ASSERT_TRUE(trail->activeSelf());
  // Six steps of 1/60 s are 0.1 s, so more than 20 particles must appear in that short time.
  EXPECT_GT(trail->GetComponent<engine::ParticleSystem>()->particleCount(), 20);
  EXPECT_TRUE(TaggedChild(copy, "SwordGlow")->activeSelf());
  EXPECT_EQ(world.log().Captured().size(), 0u) << LogText(world.log());
}

TEST_F(WeaponTemplatesTest, TheMenuShowsTheArmoryLook) {
  engine::GameObject* copy = nullptr;
  // The same kind of copy as in the arena tests; the scene name "MainMenu" is what makes the
  // outcome differ.
  world.Build([&](engine::Engine& e) { copy = e.Instantiate(templates.Find("Daggers_Legendary_1")); }, "MainMenu");
  ASSERT_NE(copy, nullptr);
  world.Step(2);
  auto* effects = copy->GetComponent<WeaponEffectsManager>();
  EXPECT_FALSE(effects->gameplayEffects->activeSelf());
  EXPECT_TRUE(effects->armoryEffects->activeSelf());
  int sparkles = 0;
  // Thirty more steps, about half a second, give slow emitters time to release something.
  world.Step(30);
  for (const auto* ps : effects->armoryEffects->GetComponentsInChildren<engine::ParticleSystem>()) sparkles += ps->particleCount();
  EXPECT_GT(sparkles, 0);
}

}  // namespace
}  // namespace content::templates

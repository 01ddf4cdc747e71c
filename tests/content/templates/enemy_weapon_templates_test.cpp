/*
 * Checks that each of three enemy kinds gets its own weapon template, derived from a player weapon
 * of the matching type. The templates are built from the shipped tables, then compared with the
 * table row they should follow: same pose, same blade length, darker colours and no glow.
 */
#include "content/templates/enemy_weapon_templates.h"

#include <gtest/gtest.h>

#include "enemies/enemy_weapon_properties.h"
#include "engine/backends/headless/test_world.h"
#include "engine/render/sprite_renderer.h"
#include "shipped_tables.h"
#include "support/game_world.h"

namespace content::templates {
namespace {

using vocabulary::TypeOfEnemy;
using vocabulary::TypeOfWeapon;

// The name does double duty: it is the object name expected on the template and the name passed to
// EnemyWeaponDef when the darkened definition is rebuilt.
struct KindCase {
  TypeOfEnemy kind;
  TypeOfWeapon type;
  const char* name;
};

TEST(EnemyWeaponTemplatesTest, OnePerKindPosedLikeItsTypeAndDarkened) {
  GameWorld world;
  const auto& tables = testing::ShippedTables();
  const EnemyWeaponTemplates templates = BuildEnemyWeaponTemplates(world.engine(), tables);
  EXPECT_EQ(world.log().Captured().size(), 0u) << testing::LogText(world.log());
  for (const KindCase& c : {KindCase{TypeOfEnemy::lightSwordsman, TypeOfWeapon::LightSword, "EnemyLightSword"},
                            KindCase{TypeOfEnemy::heavySwordsman, TypeOfWeapon::HeavySword, "EnemyHeavySword"},
                            KindCase{TypeOfEnemy::daggersEnemy, TypeOfWeapon::Daggers, "EnemyDaggers"}}) {
    SCOPED_TRACE(c.name);
    engine::GameObject* weapon = templates.For(c.kind);
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(weapon->isTemplate());
    EXPECT_EQ(weapon->name(), c.name);
    const content::data::WeaponDef* base = nullptr;
    // Takes the first row of the type in table order; the !base test keeps later rows from
    // replacing it. Reordering the table can therefore change which weapon is compared.
    for (const auto& def : tables.weapons.weapons)
      if (!base && def.typeOfWeapon == c.type) base = &def;
    ASSERT_NE(base, nullptr);
    const auto* pose = weapon->GetComponent<EnemyWeaponProperties>();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->equipPosition, base->equipPosition);
    EXPECT_EQ(pose->equipRotation, base->equipRotation);
    const auto* renderer = weapon->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite(), nullptr);

    const content::data::WeaponDef dark = EnemyWeaponDef(*base, c.name);
    // Weighs the channels by perceived brightness, with weights adding up to 1, so a grey of 0.8
    // has luma 0.8 and its dark version must stay below 0.4.
    const auto luma = [](const engine::Color& k) { return 0.3f * k.r + 0.59f * k.g + 0.11f * k.b; };
    EXPECT_LT(luma(dark.colors.blade), 0.5f * luma(base->colors.blade));
    EXPECT_EQ(dark.colors.glow.a, 0.0f);
    EXPECT_EQ(dark.blade.length, base->blade.length);
  }
}

}  // namespace
}  // namespace content::templates

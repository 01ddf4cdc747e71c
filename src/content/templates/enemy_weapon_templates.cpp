/*
 * Builds one weapon template for each kind of enemy, reusing the weapon table's own definitions in
 * darker colours. The work takes two passes around a single upload: the first picks, recolours and
 * paints a weapon per kind, the second creates the objects, which need the uploaded sprites. A
 * kind without a matching weapon is left out with a warning.
 */
#include "content/templates/enemy_weapon_templates.h"

#include "content/data/weapon_painter.h"
#include "content/templates/template_sprites.h"
#include "enemies/enemy_weapon_properties.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"

namespace content::templates {
namespace {

using vocabulary::TypeOfEnemy;
using content::data::WeaponDef;
using vocabulary::TypeOfWeapon;

// The silhouette fighters carry blackened steel; a faint cold edge keeps the blade readable.
constexpr engine::Color kEnemyBlade = engine::Color::Hex(0x4a4e58);
constexpr engine::Color kEnemyGuard = engine::Color::Hex(0x2a2624);
constexpr engine::Color kEnemyGrip = engine::Color::Hex(0x141210);

struct KindWeapon {
  TypeOfEnemy kind;
  TypeOfWeapon type;
  const char* name;
};
// A new kind needs a row here and a case in both For and the switch that fills the templates.
constexpr KindWeapon kKindWeapons[] = {
    {TypeOfEnemy::lightSwordsman, TypeOfWeapon::LightSword, kEnemyLightSwordName},
    {TypeOfEnemy::heavySwordsman, TypeOfWeapon::HeavySword, kEnemyHeavySwordName},
    {TypeOfEnemy::daggersEnemy, TypeOfWeapon::Daggers, kEnemyDaggersName},
};

// Table order decides between several weapons of one type. The pointer refers into the table, so
// it holds only while the table stays put.
const WeaponDef* FirstOfType(const content::data::WeaponTable& table, TypeOfWeapon type) {
  for (const WeaponDef& def : table.weapons)
    if (def.typeOfWeapon == type) return &def;
  return nullptr;
}

}  // namespace

engine::GameObject* EnemyWeaponTemplates::For(TypeOfEnemy kind) const {
  switch (kind) {
    case TypeOfEnemy::lightSwordsman: return lightSword.get();
    case TypeOfEnemy::heavySwordsman: return heavySword.get();
    case TypeOfEnemy::daggersEnemy: return daggers.get();
  }
  return nullptr;
}

// Works on a copy, so the table's weapon keeps its colours; what is not set here, the equip pose
// included, carries over. Glow and trail get zero alpha.
WeaponDef EnemyWeaponDef(const WeaponDef& base, std::string objectName) {
  WeaponDef def = base;
  def.objectName = std::move(objectName);
  def.colors.blade = kEnemyBlade;
  def.colors.guard = kEnemyGuard;
  def.colors.grip = kEnemyGrip;
  def.colors.glow = engine::Color::Hex(0x000000, 0.0f);
  def.colors.trail = engine::Color::Hex(0x000000, 0.0f);
  return def;
}

EnemyWeaponTemplates BuildEnemyWeaponTemplates(engine::Engine& engine, const content::data::GameTables& tables) {
  TemplateSprites sprites;
  std::vector<std::pair<KindWeapon, WeaponDef>> defs;
  for (const KindWeapon& kw : kKindWeapons) {
    const WeaponDef* base = FirstOfType(tables.weapons, kw.type);
    if (!base) {
      engine.log().Warning(std::string("No weapon in the table to arm the enemy kind ") +
                           std::string(vocabulary::EnemyKindName(kw.kind)));
      // The other kinds are still built; this one's member of the result stays unset.
      continue;
    }
    WeaponDef def = EnemyWeaponDef(*base, kw.name);
    content::data::PaintedWeapon painted = content::data::PaintWeapon(def);
    sprites.Add(def.objectName, std::move(painted.image), painted.pivot, painted.pixelsPerUnit);
    // The definition is moved away last, after its name has served as the sprite's key.
    defs.emplace_back(kw, std::move(def));
  }
  sprites.Upload(engine, "EnemyWeapons");

  EnemyWeaponTemplates out;
  for (const auto& [kw, def] : defs) {
    engine::GameObject* root = engine.CreateTemplate(def.objectName);
    auto* renderer = root->AddComponent<engine::SpriteRenderer>();
    renderer->sprite(sprites.Get(def.objectName));
    renderer->sortingOrder(kEnemyWeaponSortingOrder);
    auto* pose = root->AddComponent<EnemyWeaponProperties>();
    pose->equipPosition = def.equipPosition;
    pose->equipRotation = def.equipRotation;
    switch (kw.kind) {
      case TypeOfEnemy::lightSwordsman: out.lightSword = root; break;
      case TypeOfEnemy::heavySwordsman: out.heavySword = root; break;
      case TypeOfEnemy::daggersEnemy: out.daggers = root; break;
    }
  }
  return out;
}

}  // namespace content::templates

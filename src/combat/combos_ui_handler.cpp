/*
 * Draws the weapon's combo table as rows of swipe icons joined by plus signs. SetSwipeUI walks the
 * table in order, and each step either opens a row or is attached to the right edge of the icon
 * placed before it. That edge, the latest icon and the latest plus sign are kept in fields between
 * steps, so a combo's steps must stand together in the table with the opening first.
 */
#include "combat/combos_ui_handler.h"

#include <cmath>
#include <string>

#include "armory/weapon_properties.h"
#include "combat/attack_characteristics.h"
#include "combat/attack_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "persistence/save.h"
#include "vocabulary/names.h"

namespace {

constexpr const char* kLeftOrRight = "LeftOrRight";

// Searches one level only and returns null if no child has the name.
engine::GameObject* DirectChild(engine::GameObject* parent, const char* name) {
  for (engine::Transform* child : parent->transform()->children())
    if (child->gameObject()->name() == name) return child->gameObject();
  return nullptr;
}

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.y}; }

}  // namespace

void CombosUIHandler::Awake() {
  if (combosForText) textMesh = combosForText->GetComponent<engine::ui::RichText>();
  if (!textMesh) log().Warning("CombosUIHandler: no title label on combosForText");
}

void CombosUIHandler::SetSwipeUI() {
  WeaponProperties* weapon = WeaponProperties::Instance();
  AttackSystem* attacks = AttackSystem::Instance();
  if (!weapon || !attacks) {
    log().Warning(std::string("CombosUIHandler: no ") + (weapon ? "AttackSystem" : "WeaponProperties") +
                  " instance; the combo hint stays empty");
    return;
  }
  // The templates are scaled before any icon is made, so the copies start at the right size.
  ScaleTemplates(weapon->typeOfWeapon == vocabulary::TypeOfWeapon::Daggers);
  WriteTitle(*weapon);
  const std::vector<AttackCharacteristics>& table = attacks->allCombos;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int slot = SlotFor(table[i]);
    if (slot >= 0) PlaceIcon(table[i], slot);
    // After the last row of the table no icon follows, so the trailing plus sign is taken away.
    if (i + 1 == table.size()) RemovePlusSign();
  }
}

// The tagged start points are spared because later rows are positioned from them.
void CombosUIHandler::removeUI() {
  for (engine::Transform* child : transform()->children())
    if (!child->gameObject()->CompareTag(vocabulary::tags::kUIStartPoint)) engine().Destroy(child->gameObject());
}

void CombosUIHandler::ScaleTemplates(bool daggers) {
  const float scale = daggers ? kDaggersIconScale : kIconScale;
  for (const engine::Ref<engine::GameObject>& icon : swipes)
    if (icon) icon->transform()->localScale(glm::vec3(scale));
}

void CombosUIHandler::WriteTitle(const WeaponProperties& weapon) {
  if (!textMesh) return;
  const bool english = engine::Preferences::Of(engine()).GetString(kLanguageKey) == "en_US";
  textMesh->text(english ? "Combos for: " + weapon.nameOfWeapon
                         : "<font=Roboto-Regular Cyrillic SDF>Комбо для: " + weapon.nameOfWeaponRUS);
}

// A slot is the position in swipes of the template whose object name equals the swipe name. A step
// without such a template gets -1 and is left out of the hint.
int CombosUIHandler::SlotFor(const AttackCharacteristics& step) const {
  const std::string name = vocabulary::AttackSwipeName(step.attackSwipe);
  for (int m = 0; m < int(swipes.size()); ++m)
    if (swipes[std::size_t(m)] && swipes[std::size_t(m)]->name() == name) return m;
  return -1;
}

void CombosUIHandler::PlaceIcon(const AttackCharacteristics& step, int slot) {
  const bool placed = step.attackIndex == 0
                          ? OpenRow(slot, step.comboIndex, swipes[std::size_t(slot)]->name() == kLeftOrRight)
                          : FollowRow(slot, step.comboIndex);
  if (!placed) return;
  // Each icon gets a plus sign at its right edge in advance. It stays if another icon joins the
  // row, and is removed when a new row opens or the table ends.
  instancePlusSign = engine().Instantiate(plusSign.get(), {rightBound.x, rightBound.y, 0.0f}, glm::quat(1, 0, 0, 0),
                                          instance->transform());
  _swipes[std::size_t(slot)] = instance;
  anim = instance->GetComponent<engine::Animator>();
  if (anim)
    anim->SetLayerWeight(slot + 1, 1.0f);
  else
    log().Warning("CombosUIHandler: the " + instance->name() + " icon has no animator; it stays still");
}

// The height comes from the combo's ordinary start point; a sideways opening takes only its x from
// the separate list. If a needed point is absent, no icon is made.
bool CombosUIHandler::OpenRow(int slot, int comboIndex, bool leftOrRight) {
  engine::GameObject* row = StartPoint(comboUIStartPoint, comboIndex, "comboUIStartPoint");
  engine::GameObject* column =
      leftOrRight ? StartPoint(comboUILeftOrRightStartPoint, comboIndex, "comboUILeftOrRightStartPoint") : row;
  if (!row || !column) return false;
  instPos = {column->transform()->position().x, row->transform()->position().y};
  instance = engine().Instantiate(swipes[std::size_t(slot)].get(), {instPos.x, instPos.y, 0.0f},
                                  glm::quat(1, 0, 0, 0), transform());
  if (engine::GameObject* right = DirectChild(instance.get(), vocabulary::object_names::kRightBound))
    rightBound = Flat(right->transform()->position());
  // This is still the plus sign after the previous row's last icon, as PlaceIcon adds the new one
  // only after this returns.
  RemovePlusSign();
  return true;
}

// Creates the icon at the row's start, then shifts it so that its left edge meets the previous
// icon's right edge. An icon without a left bound stays at the start point.
bool CombosUIHandler::FollowRow(int slot, int comboIndex) {
  engine::GameObject* row = StartPoint(comboUIStartPoint, comboIndex, "comboUIStartPoint");
  if (!row) return false;
  instPos = Flat(row->transform()->position());
  instance = engine().Instantiate(swipes[std::size_t(slot)].get(), {instPos.x, instPos.y, 0.0f},
                                  glm::quat(1, 0, 0, 0), transform());
  engine::Transform* icon = instance->transform();
  if (engine::GameObject* left = DirectChild(instance.get(), vocabulary::object_names::kLeftBound)) {
    // Half-width on the left side: with the previous edge at x = 5 and d = 0.5, the icon's centre
    // goes to 5.5 and its left edge to 5.
    const float d = std::abs(left->transform()->position().x - icon->position().x);
    left->transform()->position({rightBound.x, rightBound.y, 0.0f});
    icon->position({rightBound.x + d, icon->position().y, 0.0f});
    // Moving the icon carried its child bound along, so the bound is put back on the shared edge.
    left->transform()->position({rightBound.x, rightBound.y, 0.0f});
  }
  // The next icon in the row starts from this edge, so it is read only after the icon has reached
  // its final place.
  if (engine::GameObject* right = DirectChild(instance.get(), vocabulary::object_names::kRightBound))
    rightBound = Flat(right->transform()->position());
  return true;
}

void CombosUIHandler::RemovePlusSign() {
  if (!instancePlusSign) return;
  engine().Destroy(instancePlusSign.get());
  instancePlusSign = nullptr;
}

// An index outside the list and an empty entry are treated alike: a warning and null, on which the
// callers skip the icon.
engine::GameObject* CombosUIHandler::StartPoint(const std::vector<engine::Ref<engine::GameObject>>& points, int index,
                                                const char* which) {
  engine::GameObject* point = index >= 0 && index < int(points.size()) ? points[std::size_t(index)].get() : nullptr;
  if (!point) log().Warning("CombosUIHandler: no " + std::string(which) + " for combo " + std::to_string(index));
  return point;
}

ENGINE_OPERATIONS(CombosUIHandler) {
  ops.Add("SetSwipeUI", &CombosUIHandler::SetSwipeUI);
  ops.Add("removeUI", &CombosUIHandler::removeUI);
}

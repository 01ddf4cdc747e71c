/*
 * Works on the row the carousel has just built, matching weapon to icon by position. It relies on
 * isPurchased, so owned weapons must be marked before it runs.
 */
#include "armory/padlock_behaviour.h"

#include <algorithm>
#include <vector>

#include "armory/equip.h"
#include "armory/snap_scrolling.h"
#include "armory/weapon_properties.h"
#include "engine/core/engine.h"

// Needs fresh icons: it does not look for an existing padlock, so a second call on the same row
// would add a second one.
void PadlockBehaviour::InstantiatePadlock() {
  const SnapScrolling* carousel = SnapScrolling::Instance();
  if (!carousel) return;
  if (!Padlock) {
    log().Warning("PadlockBehaviour: no padlock template referenced");
    return;
  }
  // The shortest list sets the limit: 5 weapons with 4 icons give 4 passes.
  const size_t count = std::min({carousel->raritiesToInstantiate.size(), carousel->selectedWeapons.size(),
                                 carousel->instantiatedItems.size()});
  for (size_t i = 0; i < count; ++i) {
    const WeaponProperties* properties = Equip::PropertiesOf(carousel->selectedWeapons[i].get());
    // A weapon without properties counts as not owned.
    if (properties && properties->isPurchased) continue;
    engine::GameObject* icon = carousel->instantiatedItems[i].get();
    if (!icon) continue;
    // As a child of the icon, the padlock moves and scales with it.
    engine().Instantiate(Padlock.get(), icon->transform()->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                         icon->transform());
  }
}

void PadlockBehaviour::RemovePadlock(engine::GameObject* weapon) {
  if (!weapon) return;
  const std::vector<engine::Transform*> children = weapon->transform()->children();
  for (engine::Transform* child : children) engine().Destroy(child->gameObject());
}

ENGINE_OPERATIONS(PadlockBehaviour) {
  ops.Add("InstantiatePadlock", &PadlockBehaviour::InstantiatePadlock);
  ops.Add("RemovePadlock", &PadlockBehaviour::RemovePadlock);
}

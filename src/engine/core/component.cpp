/*
 * Answers identity and activity questions through the owning object, and passes changes of the
 * enabled switch on to the engine.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Engine& Component::engine() const { return gameObject_->engine(); }

const std::string& Component::name() const { return gameObject_->name(); }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Unattached, or in a scene that is not live, the component just keeps the flag for a later
  // sync.
  if (gameObject_ && gameObject_->scene().live()) engine().SyncComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

}  // namespace engine

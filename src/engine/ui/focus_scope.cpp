/*
 * Enters a scope into the navigator's list on waking, which FrontScope later searches.
 */
#include "engine/ui/focus_scope.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

void FocusScope::OnEngineAwake() {
  if (EventSystem* events = EventSystem::Of(engine())) events->navigator().AddScope(this);
}

}  // namespace engine::ui

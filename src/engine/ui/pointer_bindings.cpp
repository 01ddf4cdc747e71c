/*
 * Forwards pointer calls to the bound events, handing each Invoke the engine's log rather than the
 * pointer data.
 */
#include "engine/ui/pointer_bindings.h"

#include "engine/core/engine.h"

namespace engine::ui {

void PointerBindings::OnPointerDown(const PointerEventData& data) {
  onPointerDown_.Invoke(engine().log());
  if (data.slidIn) onSlideIn_.Invoke(engine().log());
}

void PointerBindings::OnPointerUp(const PointerEventData&) { onPointerUp_.Invoke(engine().log()); }

}  // namespace engine::ui

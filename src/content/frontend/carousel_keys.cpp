#include "content/frontend/carousel_keys.h"

#include "armory/snap_scrolling.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace content::menus {

namespace {

// The content x at which icon `index` stands centred: the first icon at 0, every other at the
// negated x of its place in the row.
float CentredAt(const SnapScrolling& carousel, int index) {
  if (index <= 0) return 0.0f;
  const engine::GameObject* icon = carousel.instantiatedItems[std::size_t(index)].get();
  return icon ? -icon->transform()->localPosition().x : 0.0f;
}

}  // namespace

bool CarouselKeys::OnMoveKey(glm::vec2 direction) {
  SnapScrolling* row = carousel.get();
  if (!row || direction.x == 0.0f) return false;
  const int from = row->selectedItemID;
  const int to = from + (direction.x > 0.0f ? 1 : -1);
  if (to < 0 || to >= int(row->instantiatedItems.size())) return false;
  auto* content = engine::RectTransform::Of(row->transform());
  if (!content) return false;
  if (engine::ui::ScrollRect* scroll = row->scrollRect.get()) scroll->velocity({0.0f, 0.0f});
  const float x = CentredAt(*row, from) + kNudge * (CentredAt(*row, to) - CentredAt(*row, from));
  content->anchoredPosition({x, content->anchoredPosition().y});
  return true;
}

}  // namespace content::menus

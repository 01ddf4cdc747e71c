#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {
void Collect(const Transform& t, std::vector<Graphic*>& out, bool raycastTargetsOnly) {
  if (!t.gameObject()->activeInHierarchy()) return;
  for (const auto& c : t.gameObject()->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && (!raycastTargetsOnly || g->raycastTarget()))
      out.push_back(g);
  for (const Transform* child : t.children()) Collect(*child, out, raycastTargetsOnly);
}
}  // namespace

Canvas::Canvas(const Canvas& other)
    : Component(other),
      DrawSource(other),
      sortOrder_(other.sortOrder_),
      referenceResolution_(other.referenceResolution_),
      matchWidthOrHeight_(other.matchWidthOrHeight_),
      screenMatchMode_(other.screenMatchMode_),
      scaleFactor_(other.scaleFactor_) {}

Canvas::~Canvas() { Unregister(); }

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match, ScreenMatchMode mode) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  if (mode == ScreenMatchMode::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
  const float logWidth = std::log(screen.x / reference.x);
  const float logHeight = std::log(screen.y / reference.y);
  return std::exp(logWidth + (logHeight - logWidth) * match);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::ApplyScreen(glm::vec2 screenPixels) {
  scaleFactor_ = ScaleFor(screenPixels, referenceResolution_, matchWidthOrHeight_, screenMatchMode_);
  RectTransform* rect = rectTransform();
  if (!rect) return;
  const glm::vec2 size = screenPixels / scaleFactor_;
  const glm::vec3 scale(scaleFactor_, scaleFactor_, 1.0f);
  if (rect->pivot() != glm::vec2(0.5f)) rect->pivot(glm::vec2(0.5f));
  if (rect->localScale() != scale) rect->localScale(scale);
  if (!rect->parent()) {
    const glm::vec3 centre(screenPixels * 0.5f, rect->localPosition().z);
    if (rect->localPosition() != centre) rect->localPosition(centre);
  }
  if (rect->sizeDelta() != size)
    rect->sizeDelta(size);
  else
    rect->Relayout();
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out, bool raycastTargetsOnly) const {
  if (transform()) Collect(*transform(), out, raycastTargetsOnly);
}

void Canvas::AppendDrawItems(DrawList& list, TextureStore* textures) {
  std::vector<Graphic*> graphics;
  CollectGraphics(graphics, false);
  const DrawContext context{uiSystem_, textures, sortOrder_};
  for (Graphic* g : graphics) g->AppendDrawItems(list, context);
}

void Canvas::CollectDrawItems(DrawList& list, const RenderContext& context) {
  ApplyScreen(uiSystem_ ? uiSystem_->screenSize() : glm::vec2(context.screen.width, context.screen.height));
  AppendDrawItems(list, &context.textures);
}

void Canvas::OnEngineActiveChanged(bool active) {
  if (!active) {
    Unregister();
    return;
  }
  uiSystem_ = UiSystem::Of(engine());
  if (uiSystem_) {
    activationSequence_ = uiSystem_->AddCanvas(this);
    ApplyScreen(uiSystem_->screenSize());
  } else {
    engine().log().Warning("Canvas '" + name() + "': the engine has no UiSystem; its widgets take no pointers");
  }
  renderSystem_ = RenderSystem::Of(engine());
  if (renderSystem_) renderSystem_->AddDrawSource(this);
}

void Canvas::Unregister() {
  if (uiSystem_) uiSystem_->RemoveCanvas(this);
  if (renderSystem_) renderSystem_->RemoveDrawSource(this);
  uiSystem_ = nullptr;
  renderSystem_ = nullptr;
}

}  // namespace engine::ui

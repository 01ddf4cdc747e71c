/*
 * Fits a tree of widgets to the screen and walks it for drawing, hit tests and keyboard focus. All
 * of these go through Walk, so they agree on order, on masks and on where a nested canvas takes
 * over. Becoming active registers the canvas with the UI and render systems, and Unregister undoes
 * that on deactivation or destruction. Every collection of draw items applies the screen size
 * first, so the quads come from the current layout.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/focus_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// `rect` is the lower corner in x and y and the size in z and w; it counts only while `on` is
// true.
struct Clip {
  bool on = false;
  ClipRect rect{0.0f};
};

// Visits every active, enabled component below `t` in drawing order with the clip that applies
// to it, leaving out the trees of nested canvases (they visit their own).
template <class F>
void Walk(const Transform& t, const Canvas* root, const Clip& clip, F&& visit) {
  const GameObject* o = t.gameObject();
  if (!o->activeInHierarchy()) return;
  Clip inner = clip;
  // This pass finishes before anything is visited, so a nested canvas stops the walk wherever it
  // stands among the object's components. Masks narrow only `inner`: the children are clipped by
  // them, while the components on the mask's own object are visited with the incoming clip.
  for (const auto& c : o->components()) {
    if (!c->enabled()) continue;
    const std::uint32_t roles = c->roles();
    if ((roles & kCanvasRole) && c.get() != root) return;
    if (roles & kRectMaskRole) {
      const ClipRect own = static_cast<const RectMask*>(c.get())->ScreenClip();
      // A mask inside another can only narrow the visible area, never widen it.
      inner.rect = inner.on ? IntersectClip(inner.rect, own) : own;
      inner.on = true;
    }
  }
  for (const auto& c : o->components())
    if (c->enabled()) visit(c.get(), clip);
  for (const Transform* child : t.children()) Walk(*child, root, inner, visit);
}

// Whether a graphic's rectangle lies wholly outside the clip (nothing of it would show).
bool ClippedAway(const Graphic& g, const Clip& clip) {
  if (!clip.on) return false;
  const RectTransform* rect = g.rectTransform();
  if (!rect) return false;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  // The bounding box of all four corners also covers a rotated rectangle; it may keep one that
  // shows nothing, but drops none that would show.
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const glm::vec3& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return hi.x < clip.rect.x || hi.y < clip.rect.y || lo.x > clip.rect.x + clip.rect.z || lo.y > clip.rect.y + clip.rect.w;
}

}  // namespace

// The system pointers and the activation sequence are deliberately not copied; they belong to the
// registration of the other canvas.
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
  // A size of zero or less has no usable ratio or logarithm, so the scale stays neutral.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  if (mode == ScreenMatchMode::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
  // Blending logarithms gives a geometric mean. For a 3840 x 1080 screen, a 1920 x 1080 reference
  // and a match of 0.5, the ratios 2 and 1 give about 1.414; Expand would give 1.
  const float logWidth = std::log(screen.x / reference.x);
  const float logHeight = std::log(screen.y / reference.y);
  return std::exp(logWidth + (logHeight - logWidth) * match);
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

void Canvas::ApplyScreen(glm::vec2 screenPixels) {
  // The search starts at the parent so that the canvas does not find itself. A nested canvas
  // returns here with its rectangle untouched.
  if (const Transform* parent = transform() ? transform()->parent() : nullptr) {
    if (const Canvas* above = parent->GetComponentInParent<Canvas>(true)) {
      scaleFactor_ = above->scaleFactor();
      return;
    }
  }
  scaleFactor_ = ScaleFor(screenPixels, referenceResolution_, matchWidthOrHeight_, screenMatchMode_);
  RectTransform* rect = rectTransform();
  if (!rect) return;
  // Size times scale gives the screen again: 2560 x 1440 at a scale of 1.333 makes a canvas of
  // 1920 x 1080.
  const glm::vec2 size = screenPixels / scaleFactor_;
  const glm::vec3 scale(scaleFactor_, scaleFactor_, 1.0f);
  if (rect->pivot() != glm::vec2(0.5f)) rect->pivot(glm::vec2(0.5f));
  if (rect->localScale() != scale) rect->localScale(scale);
  // Only a canvas without a parent is centred on the screen, which works because the pivot is now
  // its middle. The depth is kept.
  if (!rect->parent()) {
    const glm::vec3 centre(screenPixels * 0.5f, rect->localPosition().z);
    if (rect->localPosition() != centre) rect->localPosition(centre);
  }
  // An unchanged size still asks for a new layout, so changes further down the tree are picked up
  // on a screen that stays the same.
  if (rect->sizeDelta() != size)
    rect->sizeDelta(size);
  else
    rect->Relayout();
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out, bool raycastTargetsOnly) const {
  if (!transform()) return;
  Walk(*transform(), this, Clip{}, [&](Component* c, const Clip&) {
    // The role bit is what makes the cast below valid, here and in the other walks.
    if (!(c->roles() & kGraphicRole)) return;
    auto* g = static_cast<Graphic*>(c);
    if (!raycastTargetsOnly || g->raycastTarget()) out.push_back(g);
  });
}

Graphic* Canvas::RaycastTopmost(glm::vec2 screenPoint) const {
  if (!transform()) return nullptr;
  Graphic* hit = nullptr;
  // Later graphics are drawn over earlier ones: the last one found wins.
  Walk(*transform(), this, Clip{}, [&](Component* c, const Clip& clip) {
    if (!(c->roles() & kGraphicRole)) return;
    auto* g = static_cast<Graphic*>(c);
    if (!g->raycastTarget() || (clip.on && !ClipContains(clip.rect, screenPoint))) return;
    const RectTransform* rect = g->rectTransform();
    if (rect && rect->ContainsScreenPoint(screenPoint)) hit = g;
  });
  return hit;
}

void Canvas::CollectFocusables(std::vector<FocusHandler*>& out) const {
  if (!transform()) return;
  Walk(*transform(), this, Clip{}, [&](Component* c, const Clip&) {
    if (auto* f = dynamic_cast<FocusHandler*>(c); f && f->CanFocus()) out.push_back(f);
  });
}

void Canvas::AppendDrawItems(DrawList& list, TextureStore* textures) {
  if (!transform()) return;
  DrawContext context{uiSystem_, textures, sortOrder_};
  Walk(*transform(), this, Clip{}, [&](Component* c, const Clip& clip) {
    if (!(c->roles() & kGraphicRole)) return;
    auto* g = static_cast<Graphic*>(c);
    if (ClippedAway(*g, clip)) return;
    // One context serves all graphics, so both clip fields are overwritten for each; otherwise a
    // mask would leak into the graphics after it.
    context.clipped = clip.on;
    context.clipRect = clip.rect;
    g->AppendDrawItems(list, context);
  });
}

void Canvas::CollectDrawItems(DrawList& list, const RenderContext& context) {
  // Without a UI system the size comes from the render context.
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
    // Applied at once so that scale and positions hold before the first draw.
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
  // Cleared so that a second call, such as the destructor's after a deactivation, does nothing.
  uiSystem_ = nullptr;
  renderSystem_ = nullptr;
}

}  // namespace engine::ui

/*
 * Keeps the registered canvases and layout controllers, runs layout over them, and answers drawing
 * and hit queries from one shared canvas order. BeginFrame runs the layout, and BuildDrawList runs
 * it again so that its quads match the current state. Drawing walks the canvases forwards and
 * Raycast backwards, so the canvas drawn last is asked first. Fonts and glyph textures are created
 * on first request.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/text/font_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_controller.h"

namespace engine::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

// Defined here because unique_ptr needs the complete FontRegistry to delete it, and the header
// only declares that class.
UiSystem::~UiSystem() = default;

glm::vec2 UiSystem::screenSize() const {
  if (screenSize_) return *screenSize_;
  const Screen screen = CurrentScreen(engine_);
  return {float(screen.width), float(screen.height)};
}

FontRegistry& UiSystem::fonts() {
  if (!fonts_) fonts_ = std::make_unique<FontRegistry>();
  return *fonts_;
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  // Sorts a copy, so canvases_ itself stays in the order of registration.
  std::vector<Canvas*> ordered = canvases_;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->activationSequence() < b->activationSequence();
  });
  return ordered;
}

namespace {
// Counts the transform itself, so a root has depth 1 and null has depth 0.
int Depth(const Transform* t) {
  int depth = 0;
  for (; t; t = t->parent()) ++depth;
  return depth;
}
}  // namespace

void UiSystem::Layout() {
  const glm::vec2 screen = screenSize();
  // Canvases take the screen size first, because controllers read rectangles that depend on it.
  for (Canvas* canvas : CanvasesInDrawOrder()) canvas->ApplyScreen(screen);
  if (layoutControllers_.empty()) return;
  std::vector<std::pair<std::pair<int, int>, LayoutController*>> order;
  order.reserve(layoutControllers_.size());
  // Pairs compare by pass, then by depth: (1, 5) runs before (2, 3), and (2, 3) before (2, 4).
  // Within a pass an outer controller therefore sets its children's sizes before a nested one
  // reads them. Equal keys keep registration order.
  for (LayoutController* c : layoutControllers_) order.push_back({{c->layoutPass(), Depth(c->transform())}, c});
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : order) entry.second->ApplyLayout(*this);
}

std::vector<Graphic*> UiSystem::RaycastTargetsInDrawOrder() const {
  std::vector<Graphic*> out;
  for (const Canvas* canvas : CanvasesInDrawOrder()) canvas->CollectGraphics(out, true);
  return out;
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) const {
  const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (Graphic* hit = (*it)->RaycastTopmost(screenPoint)) return hit;
  return nullptr;
}

void UiSystem::BuildDrawList(DrawList& list, TextureStore* textures) {
  Layout();
  for (Canvas* canvas : CanvasesInDrawOrder()) canvas->AppendDrawItems(list, textures);
}

TextureId UiSystem::GlyphTexture(const FontAsset& font, const FontAtlas& atlas, TextureStore& textures) {
  // Texture ids belong to the store that made them, so a different store empties the cache.
  if (glyphTextureStore_ != &textures) {
    glyphTextures_.clear();
    glyphTextureStore_ = &textures;
  }
  if (auto it = glyphTextures_.find(&atlas); it != glyphTextures_.end()) return it->second;
  TextureOptions options;
  options.name = "glyphs " + font.name + " " + std::to_string(int(atlas.PixelSize()));
  options.format = TextureFormat::Alpha8;
  // Copied only when text is first drawn: a headless run never needs the pixels.
  const FontAtlas* page = &atlas;
  // The callback holds a bare pointer, so the atlas must stay alive at the same address until its
  // pixels have been fetched. The cache is keyed by that address too.
  const TextureId id =
      textures.CreateDeferred(atlas.Width(), atlas.Height(), [page] { return page->AlphaPage(); }, options);
  glyphTextures_[&atlas] = id;
  return id;
}

// Listing a canvas twice has no effect, but each call hands out a new, higher number, even for a
// canvas already listed.
std::uint64_t UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
  return nextCanvasSequence_++;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UiSystem::AddLayoutController(LayoutController* controller) {
  if (std::find(layoutControllers_.begin(), layoutControllers_.end(), controller) == layoutControllers_.end())
    layoutControllers_.push_back(controller);
}

// Removing a controller that is not listed does nothing.
void UiSystem::RemoveLayoutController(LayoutController* controller) {
  std::erase(layoutControllers_, controller);
}

void UiSystem::BeginFrame(Engine&) { Layout(); }

}  // namespace engine::ui

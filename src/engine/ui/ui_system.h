#pragma once
// The user interface as an engine system: the screen size the canvases scale to, the fonts and
// the inline sprites of labels, the list of active canvases in drawing order, and the raycast that
// finds the topmost widget under a screen point. Shells and tests add one per engine (before the
// EventSystem); canvases register with it while they are active.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
class FontRegistry;
struct FontAsset;
class FontAtlas;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class LayoutController;

// Screen pixels along each edge that the device covers or rounds off (a notch, a home bar).
struct SafeAreaInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // The engine's user-interface system, or null.
  static UiSystem* Of(Engine& engine) { return engine.GetSystem<UiSystem>(); }

  // Screen size in pixels: the one set here, else the render system's, else 1280 x 720.
  glm::vec2 screenSize() const;
  void screenSize(glm::vec2 pixels) { screenSize_ = pixels; }
  void ClearScreenSize() { screenSize_.reset(); }

  // Zero on the desktop and headless; the browser shell sets the page's safe-area insets.
  SafeAreaInsets safeAreaInsets() const { return safeAreaInsets_; }
  void safeAreaInsets(SafeAreaInsets value) { safeAreaInsets_ = value; }

  FontRegistry& fonts();
  // The icons that "<sprite=N>" draws in rich-text labels that have no set of their own; 0 is
  // the coin.
  const std::vector<SpritePtr>& sprites() const { return sprites_; }
  void sprites(std::vector<SpritePtr> value) { sprites_ = std::move(value); }

  // Active canvases, lowest sort order first; equal orders in the order they became active.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  // Scales and lays out every active canvas for the current screen size, then runs the layout
  // controllers.
  void Layout();
  // The raycast targets of every active canvas, in drawing order (the last is on top).
  std::vector<Graphic*> RaycastTargetsInDrawOrder() const;
  // The topmost raycast target whose rectangle holds the screen point, or null.
  Graphic* Raycast(glm::vec2 screenPoint) const;

  // Every canvas's quads in drawing order, for headless checks; the render system collects the
  // same items from the canvases themselves. Glyph pages go into `textures` when one is given.
  void BuildDrawList(DrawList& list, TextureStore* textures = nullptr);
  // The texture holding a font's glyph page, uploaded on first use.
  TextureId GlyphTexture(const FontAsset& font, const FontAtlas& atlas, TextureStore& textures);

  // Called by canvases.
  std::uint64_t AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Called by layout controllers.
  void AddLayoutController(LayoutController* controller);
  void RemoveLayoutController(LayoutController* controller);

  void BeginFrame(Engine& engine) override;

 private:
  Engine& engine_;
  std::optional<glm::vec2> screenSize_;
  std::unique_ptr<FontRegistry> fonts_;
  std::vector<SpritePtr> sprites_;
  std::vector<Canvas*> canvases_;
  std::vector<LayoutController*> layoutControllers_;
  SafeAreaInsets safeAreaInsets_;
  std::uint64_t nextCanvasSequence_ = 1;
  std::map<const FontAtlas*, TextureId> glyphTextures_;
  const TextureStore* glyphTextureStore_ = nullptr;
};

}  // namespace engine::ui

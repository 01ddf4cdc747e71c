#pragma once
// Anything that puts quads into the frame's draw list: sprite renderers, particle systems, the
// user interface's canvases. A source registers with the RenderSystem while it is active
// (AddDrawSource / RemoveDrawSource) and is asked for its quads once per built frame.

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
class Engine;

// The drawable area in pixels (the GL drawable, so high-DPI pixels on the desktop).
struct Screen {
  int width = 1280;
  int height = 720;
  float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

struct RenderContext {
  Engine& engine;
  Screen screen;
  const Camera* camera;  // the main camera, or null when the scene has none
  TextureStore& textures;
};

class DrawSource {
 public:
  virtual ~DrawSource() = default;
  // Adds this frame's quads. Called during the render stage (or when a frame is built on demand),
  // sources in the order they registered.
  virtual void CollectDrawItems(DrawList& list, const RenderContext& context) = 0;
};

}  // namespace engine

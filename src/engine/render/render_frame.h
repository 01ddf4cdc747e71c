#pragma once
// Everything a backend needs to draw one frame: the sorted draw list with its batches, the main
// camera's projection, the background colour and the point lights. The RenderSystem builds it;
// the GL renderer draws it; headless runs keep it for tests.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/draw_source.h"
#include "engine/render/texture.h"

namespace engine {

// A 2D point light in world units; lit materials add colour * intensity * attenuation, with
// attenuation = (1 - distance / radius) ^ falloff inside the radius and 0 outside.
struct PointLight {
  glm::vec2 position{0.0f};
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  float radius = 5.0f;
  float falloff = 1.0f;
};

// The attenuation curve t ^ falloff (t = 1 - distance / radius) as the quartic
// t * (c.x + t * (c.y + t * (c.z + t * c.w))) closest to it over 0..1 in least squares, so a
// shader need not call pow per pixel: exact for whole falloffs 1 to 4, within 0.003 at 1.4.
glm::vec4 FalloffPolynomial(float falloff);

struct RenderFrame {
  Screen screen;
  bool hasCamera = false;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  glm::mat4 worldToClip{1.0f};   // the main camera's view and orthographic projection
  glm::mat4 screenToClip{1.0f};  // screen pixels, origin bottom-left
  std::vector<PointLight> lights;
  DrawList list;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const RenderFrame& frame, const TextureStore& textures) = 0;
  // Whether it keeps its own copy of this revision of a texture, so the CPU pixels may go.
  virtual bool Holds(TextureId, std::uint64_t /*revision*/) const { return false; }
  // Takes its copy of a texture the next frame draws, ahead of Draw; one that keeps no copies ignores it.
  virtual void Upload(TextureId, const TextureStore&) {}
};

}  // namespace engine

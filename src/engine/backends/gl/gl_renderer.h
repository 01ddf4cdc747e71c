#pragma once
// Draws the render system's frames with OpenGL: one dynamic vertex buffer of quads per frame,
// one draw call per batch, an unlit and a lit shader (each lit batch shaded by the few lights that
// reach it over ambient, or by ambient alone where none does), textures
// uploaded from the TextureStore when first used or changed. Written against the subset shared by
// GL 3.3 core, GL ES 3.0 and WebGL 2 (VAOs, buffers without mapping, GLSL 330 / 300 es).
// Needs a current GL context for its whole life; the desktop shell creates it after the window.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/paint/image.h"
#include "engine/render/render_frame.h"

namespace engine {

class GlRenderer : public RenderBackend {
 public:
  GlRenderer() = default;
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and makes the buffers; false (with a log line) when GL refuses.
  bool Initialize();
  bool initialized() const { return initialized_; }

  void Draw(const RenderFrame& frame, const TextureStore& textures) override;
  bool Holds(TextureId id, std::uint64_t revision) const override;
  void Upload(TextureId id, const TextureStore& textures) override { TextureFor(id, textures); }

  // The pixels of the frame just drawn (before the buffer swap), row 0 at the top, opaque.
  Image ReadPixels(int width, int height) const;

  // Draw calls of the last frame.
  std::size_t lastDrawCalls() const { return lastDrawCalls_; }
  // The GL version string, for the log.
  std::string Version() const;

 private:
  struct Program {
    unsigned id = 0;
    int transform = -1;
    int texture = -1;
    int ambient = -1;
    int lightPosition = -1;
    int lightColor = -1;
    int lightCurve = -1;
  };
  // A frame light as the lit shader takes it.
  struct GpuLight {
    glm::vec4 position{0.0f};  // x, y, 1 / radius
    glm::vec3 color{0.0f};     // times intensity
    glm::vec4 curve{0.0f};     // FalloffPolynomial
  };
  struct GpuTexture {
    unsigned id = 0;
    std::uint64_t revision = 0;
  };

  // A vertex as the shaders take it: the item's, with the depth that keeps drawing order.
  struct GpuVertex {
    DrawVertex v;
    float depth;
  };
  // What the batch before left bound, so a batch sets only what changes.
  struct BatchState {
    const Program* program = nullptr;
    int space = -1;
    // The lights each lit program was last given in this frame.
    struct Lights {
      bool set = false;
      BatchLights lights;
    };
    std::array<Lights, kMaxBatchLights> lights{};
  };

  bool BuildProgram(Program& program, const char* fragmentSource, const char* name);
  void DrawOneBatch(const DrawBatch& batch, const RenderFrame& frame, const TextureStore& textures, BatchState& state);
  unsigned TextureFor(TextureId id, const TextureStore& textures);
  void EnsureIndices(std::size_t quads);
  void PrepareLights(const RenderFrame& frame);
  void SetLights(const Program& program, const BatchLights& lights);

  bool initialized_ = false;
  unsigned vao_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::size_t indexQuads_ = 0;
  Program unlit_;
  std::array<Program, kMaxBatchLights> lit_;  // for 1 to kMaxBatchLights lights
  Program ambient_;
  std::vector<GpuLight> gpuLights_;
  float curveFalloff_ = -1.0f;
  glm::vec4 curve_{0.0f};
  std::vector<GpuTexture> gpuTextures_;
  std::vector<GpuVertex> vertices_;
  int depthBits_ = 0;  // of the framebuffer drawn into; 0 draws opaque quads in order, unblended
  std::size_t lastDrawCalls_ = 0;
};

}  // namespace engine

#pragma once
// The frame's drawing as an engine system. Sprite renderers, particle systems, lights and UI
// canvases register with it while active; in the render stage it builds one sorted draw list from
// them and hands it to a backend (the GL renderer), or keeps it only (headless). It also runs
// the particle simulation in the animation stage, on scaled time.

#include <cstddef>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/draw_source.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
class Light2D;
class ParticleSystem;
class SpriteRenderer;

class RenderSystem : public EngineSystem {
 public:
  // Lights beyond this many in a frame are left out; each batch takes the few nearest of them.
  static constexpr std::size_t kMaxLights = 8;

  explicit RenderSystem(Screen screen = {}) : screen_(screen) {}

  // The engine's render system, or null when it has none (plain headless tests).
  static RenderSystem* Of(Engine& engine) { return engine.GetSystem<RenderSystem>(); }

  TextureStore& textures() { return textures_; }
  const TextureStore& textures() const { return textures_; }

  // The drawable size in pixels; shells set it on every resize, headless keeps 1280x720.
  const Screen& screen() const { return screen_; }
  void screen(Screen value) { screen_ = value; }

  // The backend that draws each built frame; null draws nothing (headless). Not owned.
  void backend(RenderBackend* value) { backend_ = value; }
  RenderBackend* backend() const { return backend_; }

  // Registration while active; the pointer must be removed before its owner dies.
  void AddDrawSource(DrawSource* source);
  // A sprite renderer is asked for its quads directly, in its place among the sources.
  void AddSpriteRenderer(SpriteRenderer* renderer);
  void RemoveDrawSource(DrawSource* source);
  void AddLight(Light2D* light);
  void RemoveLight(Light2D* light);
  void AddParticleSystem(ParticleSystem* system);
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  void RemoveParticleSystem(ParticleSystem* system);
  std::size_t drawSourceCount() const { return sources_.size(); }
  // Of the cameras that are on, the first tagged "MainCamera", else the first; null without one.
  // Tags are read each call, so a camera re-tagged takes or gives up its place at once.
  Camera* mainCamera() const;

  // Builds the frame from the active scene now (tests, screenshots) without drawing it.
  const RenderFrame& BuildFrame(Engine& engine);
  // Seconds of wall time spent building frames (collecting, sorting, batching) since creation.
  double buildSeconds() const { return buildSeconds_; }
  // The frame built last (by Render or BuildFrame).
  const RenderFrame& lastFrame() const { return frame_; }
  const DrawList& lastDrawList() const { return frame_.list; }
  std::size_t lastBatchCount() const { return frame_.list.batches().size(); }
  // Paints the deferred pictures the last built frame draws (before a backend draws it, or to
  // cost a headless frame as a window would), and repaints released ones the backend lacks.
  void PaintFrameTextures();

  void Animate(Engine& engine, float deltaTime) override;
  void Render(Engine& engine) override;

 private:
  Screen screen_;
  TextureStore textures_;
  RenderBackend* backend_ = nullptr;
  // A registered source, with its sprite renderer when it is one.
  struct Source {
    DrawSource* source;
    SpriteRenderer* sprite;
    bool operator==(const DrawSource* other) const { return source == other; }
  };
  std::vector<Source> sources_;
  std::vector<Light2D*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Camera*> cameras_;
  std::vector<Source> sourceScratch_;
  std::vector<ParticleSystem*> particleScratch_;
  std::vector<TextureId> frameTextures_;
  RenderFrame frame_;
  double buildSeconds_ = 0.0;

  // Has the backend take the last frame's textures it lacks, and releases their CPU pixels.
  void ReleaseUploadedTextures();
};

// How many times over the frame's quads cover the screen: the pixels a GPU fills for it (every
// covered pixel is blended, transparent or not) over the screen's pixels, clear not counted.
// Pixels that an opaque quad drawn later hides are not filled (the GL renderer draws opaque
// quads first, nearest first, under a depth test); only opaque quads straight along the
// screen's axes are counted as hiding anything.
double OverdrawFactor(const RenderFrame& frame);

// The render system's screen, or the default 1280x720 when the engine has no render system.
Screen CurrentScreen(Engine& engine);

}  // namespace engine

#include "engine/render/render_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/light_2d.h"
#include "engine/render/particle_system.h"

namespace engine {

namespace {
constexpr std::size_t kTrimAfterReleasing = 4u << 20;

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void RenderSystem::AddDrawSource(DrawSource* source) { AddOnce(sources_, source); }
void RenderSystem::RemoveDrawSource(DrawSource* source) { RemoveFrom(sources_, source); }
void RenderSystem::AddLight(Light2D* light) { AddOnce(lights_, light); }
void RenderSystem::RemoveLight(Light2D* light) { RemoveFrom(lights_, light); }
void RenderSystem::AddParticleSystem(ParticleSystem* system) { AddOnce(particleSystems_, system); }
void RenderSystem::RemoveParticleSystem(ParticleSystem* system) { RemoveFrom(particleSystems_, system); }
void RenderSystem::AddCamera(Camera* camera) { AddOnce(cameras_, camera); }
void RenderSystem::RemoveCamera(Camera* camera) { RemoveFrom(cameras_, camera); }

Camera* RenderSystem::mainCamera() const {
  for (Camera* camera : cameras_)
    if (camera->gameObject()->tag() == Camera::kMainCameraTag) return camera;
  return cameras_.empty() ? nullptr : cameras_.front();
}

const RenderFrame& RenderSystem::BuildFrame(Engine& engine) {
  RenderFrame& frame = frame_;
  frame.list.Clear();
  frame.lights.clear();
  frame.screen = screen_;
  const Camera* camera = mainCamera();
  frame.hasCamera = camera != nullptr;
  frame.worldToClip = camera ? camera->WorldToClip(screen_) : glm::mat4(1.0f);
  frame.clearColor = camera ? camera->backgroundColor() : glm::vec4(0, 0, 0, 1);
  frame.screenToClip = glm::ortho(0.0f, float(screen_.width), 0.0f, float(screen_.height));

  for (const Light2D* light : lights_) {
    if (frame.lights.size() == kMaxLights) break;
    frame.lights.push_back(light->ToPointLight());
  }

  const RenderContext context{engine, screen_, camera, textures_};
  sourceScratch_ = sources_;  // a source may register another while collecting
  for (DrawSource* source : sourceScratch_) source->CollectDrawItems(frame.list, context);
  frame.list.Sort();
  frame.list.BuildBatches();
  return frame;
}

void RenderSystem::Animate(Engine&, float deltaTime) {
  particleScratch_ = particleSystems_;
  for (ParticleSystem* system : particleScratch_)
    if (std::find(particleSystems_.begin(), particleSystems_.end(), system) != particleSystems_.end())
      system->Simulate(deltaTime);
}

void RenderSystem::Render(Engine& engine) {
  BuildFrame(engine);
  if (!backend_) return;
  PaintFrameTextures();
  ReleaseUploadedTextures();
  backend_->Draw(frame_, textures_);
}

void RenderSystem::PaintFrameTextures() {
  // Once every picture is painted and none released, a frame skips gathering its batches' textures.
  if (textures_.PendingCount() == 0 && textures_.ReleasedCount() == 0) return;
  frameTextures_.clear();
  for (const DrawBatch& batch : frame_.list.batches()) {
    const Texture* texture = textures_.Get(batch.texture);
    if (!texture || texture->OnCpu()) continue;
    if (texture->pixels == TexturePixels::Released && backend_ && backend_->Holds(batch.texture, texture->revision))
      continue;
    frameTextures_.push_back(batch.texture);
  }
  textures_.PaintPending(frameTextures_);
}

void RenderSystem::ReleaseUploadedTextures() {
  std::size_t releasedBytes = 0;
  for (const DrawBatch& batch : frame_.list.batches()) {
    const Texture* texture = textures_.Get(batch.texture);
    if (!texture || !texture->OnCpu() || texture->keepPixels) continue;
    // One at a time, so a frame of new pictures never holds all of them twice.
    if (!backend_->Holds(batch.texture, texture->revision)) backend_->Upload(batch.texture, textures_);
    if (!backend_->Holds(batch.texture, texture->revision)) continue;
    const std::size_t bytes = texture->rgba.size();
    if (textures_.Release(batch.texture)) releasedBytes += bytes;
  }
#ifdef __GLIBC__
  // The allocator keeps large freed blocks for reuse; the pictures' pixels are meant to go.
  if (releasedBytes >= kTrimAfterReleasing) malloc_trim(0);
#endif
}

namespace {
// The polygon's part on the inner side of one edge of a rectangle (Sutherland-Hodgman).
template <class Inside, class Cross>
int ClipPolygon(const glm::vec2* in, int count, glm::vec2* out, Inside inside, Cross cross) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 a = in[i], b = in[(i + 1) % count];
    const bool inA = inside(a), inB = inside(b);
    if (inA) out[n++] = a;
    if (inA != inB) out[n++] = cross(a, b);
  }
  return n;
}

// Pixels of the quad inside the rectangle (x0, y0)-(x1, y1).
double CoveredPixels(const std::array<glm::vec2, 4>& quad, float x0, float y0, float x1, float y1) {
  glm::vec2 a[12], b[12];
  for (int i = 0; i < 4; ++i) a[i] = quad[size_t(i)];
  int n = 4;
  auto alongX = [](float edge) {
    return [edge](glm::vec2 p, glm::vec2 q) { return glm::vec2(edge, p.y + (q.y - p.y) * (edge - p.x) / (q.x - p.x)); };
  };
  auto alongY = [](float edge) {
    return [edge](glm::vec2 p, glm::vec2 q) { return glm::vec2(p.x + (q.x - p.x) * (edge - p.y) / (q.y - p.y), edge); };
  };
  n = ClipPolygon(a, n, b, [&](glm::vec2 p) { return p.x >= x0; }, alongX(x0));
  n = ClipPolygon(b, n, a, [&](glm::vec2 p) { return p.x <= x1; }, alongX(x1));
  n = ClipPolygon(a, n, b, [&](glm::vec2 p) { return p.y >= y0; }, alongY(y0));
  n = ClipPolygon(b, n, a, [&](glm::vec2 p) { return p.y <= y1; }, alongY(y1));
  double twice = 0.0;
  for (int i = 0; i < n; ++i) {
    const glm::vec2 p = a[i], q = a[(i + 1) % n];
    twice += double(p.x) * double(q.y) - double(q.x) * double(p.y);
  }
  return std::abs(twice) * 0.5;
}
}  // namespace

double OverdrawFactor(const RenderFrame& frame) {
  const float w = float(frame.screen.width), h = float(frame.screen.height);
  if (!(w > 0.0f && h > 0.0f)) return 0.0;
  double filled = 0.0;
  for (const DrawItem& item : frame.list.items()) {
    if (item.space == DrawSpace::World && !frame.hasCamera) continue;
    std::array<glm::vec2, 4> quad;
    for (size_t i = 0; i < 4; ++i) {
      const glm::vec2 p = item.v[i].position;
      if (item.space == DrawSpace::Screen) {
        quad[i] = p;
        continue;
      }
      const glm::vec4 clip = frame.worldToClip * glm::vec4(p, 0.0f, 1.0f);
      quad[i] = {(clip.x + 1.0f) * 0.5f * w, (clip.y + 1.0f) * 0.5f * h};
    }
    float x0 = 0.0f, y0 = 0.0f, x1 = w, y1 = h;
    if (item.clipped) {
      x0 = std::max(x0, item.clipRect.x);
      y0 = std::max(y0, item.clipRect.y);
      x1 = std::min(x1, item.clipRect.x + item.clipRect.z);
      y1 = std::min(y1, item.clipRect.y + item.clipRect.w);
      if (x1 <= x0 || y1 <= y0) continue;
    }
    filled += CoveredPixels(quad, x0, y0, x1, y1);
  }
  return filled / (double(w) * double(h));
}

Screen CurrentScreen(Engine& engine) {
  const RenderSystem* system = RenderSystem::Of(engine);
  return system ? system->screen() : Screen{};
}

}  // namespace engine
